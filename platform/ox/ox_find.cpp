// The find method behind findobj: parsing the option list into a left-to-right
// chain of terms, and the depth-first search that tests each interface.
//
// Grammar (no precedence; operators apply left to right):
//   list    := [term (op? term)*]        an adjacent pair of terms means -and
//   term    := "-not"* (NAME VALUE | "-property" NAME | "-regexp" NAME PATTERN)
//   op      := "-and" | "-or" | "-xor"
//   "-depth" N may stand anywhere a term or operator may.
// Option words compare ignoring case.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ox.h"
#include "platform/ox/ox_internal.h"
#include "platform/ut.h"

using ox_detail::sameName;

namespace {

enum class Op { And, Or, Xor };
enum class Kind { PropValue, HasProperty, Regexp };

struct Converted {
    void* value;   // owned by the type (destroyValue)
    bool ok;       // false: the conversion failed
};

struct Term {
    Kind kind;
    std::string name;
    const nxArray* value = nullptr;   // PropValue: the query, borrowed from the arguments
    std::string pattern;              // Regexp
    bool negate = false;
    // PropValue: the query converted once per data type.
    std::map<OXDataType*, Converted> converted;
};

struct Step {
    Op op;
    Term term;
};

struct Query {
    std::vector<Step> steps;   // steps[0].op is ignored
    double depth = INFINITY;

    ~Query()
    {
        for (Step& s : steps)
            for (auto& [type, c] : s.term.converted)
                if (c.value)
                    type->destroyValue(c.value);
    }
};

std::string argText(const nxArray* a) { return nxToStdString(a); }

bool isText(const nxArray* a) { return a && nxIsChar(a) && nxGetM(a) <= 1; }

// The text of the argument at i, which must be a non-empty string naming a
// property for `what`.
std::string needName(int nrhs, nxArray* prhs[], int i, const char* what)
{
    if (i >= nrhs)
        nxErrMsgTxt("Option \"%s\" of find must be followed by a property name", what);
    if (!isText(prhs[i]) || nxIsEmpty(prhs[i]))
        nxErrMsgTxt("Option \"%s\" of find must be followed by a property name", what);
    return argText(prhs[i]);
}

double parseDepth(int nrhs, nxArray* prhs[], int i)
{
    if (i >= nrhs)
        nxErrMsgTxt("Option \"-depth\" of find must be followed by a number");
    const nxArray* a = prhs[i];
    if (!a || !nxIsNumeric(a) || nxIsComplex(a) || nxGetNumberOfElements(a) != 1)
        nxErrMsgTxt("Option \"-depth\" of find must be followed by a number");
    const double d = nxGetScalar(a);
    if (std::isnan(d) || d < 0)
        nxErrMsgTxt("The depth of find must be a non-negative number");
    return std::floor(d);
}

void parse(Query& q, int nrhs, nxArray* prhs[])
{
    bool pendingOp = false;     // an operator was read and awaits its right term
    Op op = Op::And;
    bool negate = false;
    std::string lastOperator;
    int i = 0;
    while (i < nrhs) {
        const nxArray* a = prhs[i];
        if (!isText(a))
            nxErrMsgTxt("Argument %d of find must be a property name or an option", i + 1);
        const std::string word = argText(a);
        if (word.empty())
            nxErrMsgTxt("Argument %d of find must be a property name or an option", i + 1);
        Term term;
        if (word[0] == '-') {
            const char* w = word.c_str();
            if (sameName(w, "-depth")) {
                q.depth = parseDepth(nrhs, prhs, i + 1);
                i += 2;
                continue;
            }
            if (sameName(w, "-and") || sameName(w, "-or") || sameName(w, "-xor")) {
                if (q.steps.empty() || pendingOp || negate)
                    nxErrMsgTxt("Operator \"%s\" of find must stand between two terms", w);
                op = sameName(w, "-and") ? Op::And : sameName(w, "-or") ? Op::Or : Op::Xor;
                pendingOp = true;
                lastOperator = word;
                ++i;
                continue;
            }
            if (sameName(w, "-not")) {
                negate = !negate;
                lastOperator = word;
                ++i;
                continue;
            }
            if (sameName(w, "-property")) {
                term.kind = Kind::HasProperty;
                term.name = needName(nrhs, prhs, i + 1, "-property");
                i += 2;
            } else if (sameName(w, "-regexp")) {
                term.kind = Kind::Regexp;
                term.name = needName(nrhs, prhs, i + 1, "-regexp");
                if (i + 2 >= nrhs || !isText(prhs[i + 2]))
                    nxErrMsgTxt("Option \"-regexp\" of find must be followed by a property name and a pattern");
                term.pattern = argText(prhs[i + 2]);
                utRegexpCheck(term.pattern.c_str());   // a bad pattern fails even when nothing is tested
                i += 3;
            } else {
                nxErrMsgTxt("Invalid option \"%s\" for find", w);
            }
        } else {
            if (i + 1 >= nrhs)
                nxErrMsgTxt("Property \"%s\" of find has no value", word.c_str());
            term.kind = Kind::PropValue;
            term.name = word;
            term.value = prhs[i + 1];
            i += 2;
        }
        term.negate = negate;
        q.steps.push_back(Step{pendingOp ? op : Op::And, std::move(term)});
        pendingOp = false;
        negate = false;
        op = Op::And;
    }
    if (pendingOp || negate)
        nxErrMsgTxt("Operator \"%s\" of find must be followed by a term", lastOperator.c_str());
}

// Reads the property's value; null with ok false when the read fails.
struct Got {
    OXInterface* iface;
    OXPropInfo* info;
    void* value = nullptr;
    bool ok = false;
    Got(OXInterface* i, OXPropInfo* p) : iface(i), info(p)
    {
        OXErrorStatus status;
        oxiGet(iface, info, &value, OXClient::internal(), &status);
        ok = !status.isError();
    }
    ~Got() { oxiRelease(iface, info, value); }
    Got(const Got&) = delete;
    Got& operator=(const Got&) = delete;
};

bool testTerm(Term& t, OXInterface* iface)
{
    OXPropInfo* info = iface->getProperty(t.name.c_str());
    if (!info)
        return false;
    if (t.kind == Kind::HasProperty)
        return true;
    OXDataType* type = info->getDataType();
    if (!type)
        return false;
    if (t.kind == Kind::Regexp) {
        RegexpComparison* rc = type->getRegexpComparison();
        if (!rc)
            return false;
        Got got(iface, info);
        return got.ok && rc->regexpMatch(got.value, t.pattern.c_str());
    }
    // Property/value: the query in the property's own type, converted once per type.
    auto it = t.converted.find(type);
    if (it == t.converted.end()) {
        OXErrorStatus status;
        void* q = oxdtConvertFromNumora(type, t.value, &status);
        it = t.converted.emplace(type, Converted{q, !status.isError()}).first;
    }
    if (!it->second.ok)
        return false;   // the query is not a value of this property's type
    Got got(iface, info);
    return got.ok && type->isEqual(got.value, it->second.value);
}

bool matches(Query& q, OXInterface* iface)
{
    bool result = true;
    for (size_t k = 0; k < q.steps.size(); ++k) {
        Step& s = q.steps[k];
        if (k > 0) {
            if (s.op == Op::And && !result)
                continue;
            if (s.op == Op::Or && result)
                continue;
        }
        if (iface->getState() >= oxSTATE_DESTROYED)
            return false;
        bool v = testTerm(s.term, iface);
        if (s.term.negate)
            v = !v;
        if (k == 0)
            result = v;
        else if (s.op == Op::And)
            result = result && v;
        else if (s.op == Op::Or)
            result = result || v;
        else
            result = result != v;
    }
    return result;
}

struct Search {
    Query& query;
    OXInterfaceVector seen;       // held: visited interfaces stay valid during the search
    std::set<OXInterface*> seenSet;
    OXInterfaceVector found;

    void visit(OXInterface* iface, double depth)
    {
        if (iface->getState() >= oxSTATE_DESTROYED || seenSet.count(iface))
            return;
        seen.add(iface);
        seenSet.insert(iface);
        if (matches(query, iface))
            found.add(iface);
        if (depth >= query.depth || iface->getState() >= oxSTATE_DESTROYED)
            return;
        OXInterfaceVector children;
        for (OXInterface* c = oxiGetChildren(iface); c; c = oxiGetNextSibling(c))
            children.add(c);
        for (size_t k = 0; k < children.size(); ++k) {
            OXInterface* c = children.at(k);
            if (c->getParent() == iface && c->getState() < oxSTATE_DESTROYED && c->isUserVisible())
                visit(c, depth + 1);
        }
    }
};

}  // namespace

nxArray* oxFind(const OXInterfaceVector& start, int nrhs, nxArray* prhs[])
{
    Query query;
    parse(query, nrhs, prhs);
    Search search{query, {}, {}, {}};
    OXInterfaceVector roots(start);
    for (size_t k = 0; k < roots.size(); ++k)
        if (OXInterface* s = roots.at(k))
            search.visit(s, 0);
    return oxInterfacesToHandleObject(search.found);
}
