// The `movie` built-in: the movie argument's type chooses the player.
#include "figure/movie_play.h"
#include "objects/builtins.h"
#include "platform/nx.h"

void pxMovie(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 1, 5);
    const bool handleFirst = nrhs > 1 && nxIsDouble(prhs[0]) && nxGetNumberOfElements(prhs[0]) == 1;
    const nxArray* movie = prhs[handleFirst ? 1 : 0];
    if (nxIsDouble(movie))
        pxMovieOld(nlhs, plhs, nrhs, prhs);
    else
        pxMovieNew(nlhs, plhs, nrhs, prhs);
}
