// The numerics library: the in-place inverse of a square matrix, the QR
// factorisation of a small block with the factor Q formed afterwards, and the
// imaginary part of a host array.
//
// Matrices are column-major doubles (the host's order); `lda` is the distance
// between the starts of two columns, so the upper-left 3-by-3 block of a 4-by-4
// matrix m is (m, lda 4).
#pragma once

#include "platform/nx.h"

// Inverts the order-by-order matrix in place. Returns 0 on success; 1 when the
// matrix is singular or holds a non-finite value (the matrix is left as it
// was); 2 for a null matrix or an order outside 1..16.
int nuMatrixInv(double* matrix, int order);

// Householder QR of the m-by-n block a (1 <= m, n <= 16, lda >= m), in the
// usual packed form: on return R is on and above the diagonal, the essential
// parts of the reflectors H(k) = I - tau[k] v v' (v[k] = 1) below it, and tau
// holds min(m, n) scalars. The reflectors follow the common sign rule
// beta = -sign(a(k,k)) * norm, with tau = 0 when a column needs no reflection.
// Returns 0, or -1 for bad arguments.
int nuDgeqrf(int m, int n, double* a, int lda, double* tau);
// Overwrites the packed block (m-by-n, m >= n, k <= n reflectors) with the first
// n columns of Q = H(0) H(1) ... H(k-1). Returns 0, or -1 for bad arguments.
int nuDorgqr(int m, int n, int k, double* a, int lda, const double* tau);

// The imaginary part in gateway form: plhs[0] := a new double array of the
// size of prhs[0] holding its imaginary part (zeros for a real numeric, char
// or logical array). Other classes raise "Input must be numeric, char or logical.".
void nuImag(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
