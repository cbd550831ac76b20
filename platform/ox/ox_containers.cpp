// Framework exceptions, the error status, and the containers: Vector,
// StringVector, Hashtable, OXInterfaceVector and the enumerations over them.
#include <algorithm>
#include <unordered_map>

#include "platform/ox.h"
#include "platform/ox/ox_internal.h"

// ---- exceptions --------------------------------------------------------------

GenericException::GenericException(const char* text) : fText(text ? text : "") {}
GenericException::GenericException(std::string text) : fText(std::move(text)) {}
GenericException::~GenericException() = default;
const char* GenericException::getMessage() const { return fText.c_str(); }
// The pointer refers to this exception's own string, so it is valid only while the exception
// object lives.
const char* GenericException::what() const noexcept { return fText.c_str(); }
// Returns a heap copy that the receiver must own. OXErrorStatus::addException relies on it to keep
// an error longer than the caller's object.
GenericException* GenericException::clone() const { return new GenericException(*this); }
void GenericException::raise() const { throw *this; }

InvalidEnumValueException::InvalidEnumValueException(const char* text) : GenericException(text) {}
InvalidEnumValueException::~InvalidEnumValueException() = default;
GenericException* InvalidEnumValueException::clone() const { return new InvalidEnumValueException(*this); }
// A throw copies by the static type of *this, so each exception class needs its own raise. Through
// the base version a handler for InvalidEnumValueException would see only a GenericException.
void InvalidEnumValueException::raise() const { throw *this; }

AmbiguousEnumValueException::AmbiguousEnumValueException(const char* text) : GenericException(text) {}
AmbiguousEnumValueException::~AmbiguousEnumValueException() = default;
GenericException* AmbiguousEnumValueException::clone() const { return new AmbiguousEnumValueException(*this); }
void AmbiguousEnumValueException::raise() const { throw *this; }

// ---- error status --------------------------------------------------------------

OXErrorStatus::OXErrorStatus() = default;
OXErrorStatus::~OXErrorStatus() = default;
bool OXErrorStatus::isError() const { return !fExceptions.empty(); }
int OXErrorStatus::getNumberOfErrors() const { return static_cast<int>(fExceptions.size()); }
// Gives "" when no error is stored. Otherwise the text belongs to the stored exception, so copy it
// before calling clear or letting a taken exception go.
const char* OXErrorStatus::getLastMessage() const
{
    return fExceptions.empty() ? "" : fExceptions.back()->getMessage();
}
// Takes ownership: the caller must pass a heap object and must not delete it. Null is ignored and
// does not count as an error.
void OXErrorStatus::addException(GenericException* e)
{
    if (e)
        fExceptions.emplace_back(e);
}
// Stores a clone, so e may be a local or a caught exception and stays with the caller.
void OXErrorStatus::addException(const GenericException& e) { fExceptions.emplace_back(e.clone()); }
// Null text still records an error, with an empty message, because the GenericException
// constructor maps null to "".
void OXErrorStatus::addError(const char* text) { fExceptions.emplace_back(new GenericException(text)); }
std::unique_ptr<GenericException> OXErrorStatus::takeLastException()
{
    if (fExceptions.empty())
        return nullptr;
    std::unique_ptr<GenericException> last = std::move(fExceptions.back());
    // The slot was moved from and is null by now, so popping it deletes nothing and last is the
    // sole owner.
    fExceptions.pop_back();
    return last;
}
// Throws the newest error and removes it from the status; older ones stay. It throws even when
// nothing is stored, so control never returns to the caller.
void OXErrorStatus::raiseLast()
{
    std::unique_ptr<GenericException> last = takeLastException();
    if (!last)
        throw GenericException("Unknown framework error");
    // The thrown object is a copy, so last may delete its exception while the stack unwinds.
    last->raise();
    throw GenericException(last->getMessage());   // not reached: raise always throws
}
void OXErrorStatus::clear() { fExceptions.clear(); }

bool oxErrorStatusIsError(const OXErrorStatus* status) { return status && status->isError(); }
const char* oxErrorStatusGetLastMessage(const OXErrorStatus* status)
{
    return status ? status->getLastMessage() : "";
}

// ---- enumerations ----------------------------------------------------------------

Enumeration::~Enumeration() = default;

namespace {
// Walks a snapshot of pointers.
class SnapshotEnumeration : public Enumeration {
public:
    // Only the pointers are copied. The collection may change during the walk, but the objects
    // pointed to must be kept alive by someone else.
    explicit SnapshotEnumeration(std::vector<void*> items) : fItems(std::move(items)) {}
    bool hasMoreElements() override { return fNext < fItems.size(); }
    // Null means the end, but a null element in the collection looks the same; ask hasMoreElements
    // to tell them apart.
    void* nextElement() override { return fNext < fItems.size() ? fItems[fNext++] : nullptr; }
    ~SnapshotEnumeration() override = default;

private:
    std::vector<void*> fItems;
    size_t fNext = 0;
};

// Walks a snapshot of strings, giving const char* into its own copies.
class StringEnumeration : public Enumeration {
public:
    explicit StringEnumeration(std::vector<std::string> items) : fItems(std::move(items)) {}
    bool hasMoreElements() override { return fNext < fItems.size(); }
    // The text stays valid until the enumeration is deleted, whatever happens to the StringVector.
    // The cast only fits the void* signature: read the result as const char* and do not write
    // through it.
    void* nextElement() override
    {
        return fNext < fItems.size() ? const_cast<char*>(fItems[fNext++].c_str()) : nullptr;
    }
    ~StringEnumeration() override = default;

private:
    std::vector<std::string> fItems;
    size_t fNext = 0;
};
}  // namespace

// The enumeration comes from new and nothing here keeps track of it, so the caller has to delete
// it.
Enumeration* oxMakeSnapshotEnumeration(std::vector<void*> items)
{
    return new SnapshotEnumeration(std::move(items));
}

// ---- Vector -------------------------------------------------------------------------

Vector::Vector() = default;
Vector::~Vector() = default;
size_t Vector::size() const { return fElements.size(); }
int Vector::getSize() const { return static_cast<int>(fElements.size()); }
bool Vector::isEmpty() const { return fElements.empty(); }
void Vector::addElement(void* element) { fElements.push_back(element); }
// An index past the end is clamped and appends: with 3 elements, index 10 becomes 3. Index 0
// inserts at the front.
void Vector::insertElementAt(void* element, size_t index)
{
    fElements.insert(fElements.begin() + static_cast<std::ptrdiff_t>(std::min(index, fElements.size())),
                     element);
}
void* Vector::elementAt(size_t index) const { return index < fElements.size() ? fElements[index] : nullptr; }
// Replaces an existing slot only. An index at or past the end is ignored; the vector does not
// grow.
void Vector::setElementAt(void* element, size_t index)
{
    if (index < fElements.size())
        fElements[index] = element;
}
// Drops the pointer without deleting the object, as the vector does not own its elements.
void Vector::removeElementAt(size_t index)
{
    if (index < fElements.size())
        fElements.erase(fElements.begin() + static_cast<std::ptrdiff_t>(index));
}
// Removes the first match only: taking a from {a, b, a} leaves {b, a}. The result tells whether
// anything was removed.
bool Vector::removeElement(void* element)
{
    auto it = std::find(fElements.begin(), fElements.end(), element);
    if (it == fElements.end())
        return false;
    fElements.erase(it);
    return true;
}
void Vector::removeAllElements() { fElements.clear(); }
// Compares addresses, not contents, and returns the first match or -1. A stored null can be found
// too.
int Vector::indexOf(const void* element) const
{
    for (size_t i = 0; i < fElements.size(); ++i)
        if (fElements[i] == element)
            return static_cast<int>(i);
    return -1;
}
bool Vector::contains(const void* element) const { return indexOf(element) >= 0; }
Enumeration* Vector::elements() const { return new SnapshotEnumeration(fElements); }

// ---- StringVector -------------------------------------------------------------------

StringVector::StringVector() = default;
StringVector::StringVector(std::initializer_list<const char*> strings)
{
    for (const char* s : strings)
        addElement(s);
}
StringVector::~StringVector() = default;
size_t StringVector::size() const { return fStrings.size(); }
int StringVector::getSize() const { return static_cast<int>(fStrings.size()); }
// Null is stored as "", so a null from elementAt can only mean an index out of range.
void StringVector::addElement(const char* text) { fStrings.emplace_back(text ? text : ""); }
// The pointer refers into the stored string. Adding or removing elements may move or destroy that
// string, so do not keep the pointer across changes.
const char* StringVector::elementAt(size_t index) const
{
    return index < fStrings.size() ? fStrings[index].c_str() : nullptr;
}
void StringVector::removeElementAt(size_t index)
{
    if (index < fStrings.size())
        fStrings.erase(fStrings.begin() + static_cast<std::ptrdiff_t>(index));
}
void StringVector::removeAllElements() { fStrings.clear(); }
// Exact, case-sensitive search. Null text matches nothing, not even an entry that was added as
// null and stored as "".
int StringVector::indexOf(const char* text) const
{
    for (size_t i = 0; i < fStrings.size(); ++i)
        if (text && fStrings[i] == text)
            return static_cast<int>(i);
    return -1;
}
// Like indexOf, but compares with sameName, which folds only the letters A to Z.
int StringVector::indexOfIgnoreCase(const char* text) const
{
    for (size_t i = 0; i < fStrings.size(); ++i)
        if (text && ox_detail::sameName(fStrings[i].c_str(), text))
            return static_cast<int>(i);
    return -1;
}
bool StringVector::contains(const char* text) const { return indexOf(text) >= 0; }
Enumeration* StringVector::elements() const { return new StringEnumeration(fStrings); }

// ---- Hashtable ------------------------------------------------------------------------

struct Hashtable::Impl {
    // Keys are compared by address: two equal strings at different addresses are different keys.
    // The map and order must hold the same set of keys, each once in order.
    std::unordered_map<const void*, void*> map;
    std::vector<const void*> order;   // keys in order of insertion, for stable walks
};

Hashtable::Hashtable(int buckets) : fImpl(std::make_unique<Impl>())
{
    // The count is only a sizing hint. Zero and negative values are skipped, since a negative int
    // cast to size_t would ask for an enormous table.
    if (buckets > 0)
        fImpl->map.reserve(static_cast<size_t>(buckets));
}
Hashtable::~Hashtable() = default;
void Hashtable::put(const void* key, void* value)
{
    // Replacing the value of a known key leaves its place in order alone: putting a, b and then a
    // again still walks a, b.
    auto [it, inserted] = fImpl->map.insert_or_assign(key, value);
    (void)it;
    if (inserted)
        fImpl->order.push_back(key);
}
// Null means either an absent key or a stored null value; containsKey distinguishes them.
void* Hashtable::get(const void* key) const
{
    auto it = fImpl->map.find(key);
    return it == fImpl->map.end() ? nullptr : it->second;
}
// Hands back the stored value without deleting it. The search through order makes removal linear
// in the number of keys.
void* Hashtable::remove(const void* key)
{
    auto it = fImpl->map.find(key);
    if (it == fImpl->map.end())
        return nullptr;
    void* value = it->second;
    fImpl->map.erase(it);
    // find must succeed here, because erasing end() is undefined; it does as long as put and
    // remove keep both containers in step.
    fImpl->order.erase(std::find(fImpl->order.begin(), fImpl->order.end(), key));
    return value;
}
bool Hashtable::containsKey(const void* key) const { return fImpl->map.count(key) != 0; }
size_t Hashtable::size() const { return fImpl->map.size(); }
void Hashtable::clear()
{
    fImpl->map.clear();
    fImpl->order.clear();
}
Enumeration* Hashtable::keys() const
{
    std::vector<void*> items;
    for (const void* k : fImpl->order)
        items.push_back(const_cast<void*>(k));
    return new SnapshotEnumeration(std::move(items));
}
Enumeration* Hashtable::elements() const
{
    std::vector<void*> items;
    // at throws for a missing key, so this walk also depends on order naming only keys that are in
    // the map.
    for (const void* k : fImpl->order)
        items.push_back(fImpl->map.at(k));
    return new SnapshotEnumeration(std::move(items));
}

Hashtable* hashtableCreate() { return new Hashtable(50); }
void hashtableDestroy(Hashtable* table) { delete table; }
void hashtablePut(Hashtable* table, const void* key, void* value)
{
    if (table)
        table->put(key, value);
}
void* hashtableGet(const Hashtable* table, const void* key) { return table ? table->get(key) : nullptr; }
void hashtableRemove(Hashtable* table, const void* key)
{
    if (table)
        table->remove(key);
}

// ---- OXInterfaceVector ------------------------------------------------------------------

OXInterfaceVector::OXInterfaceVector() = default;
// Every copy holds its own reference to each item, which its clear gives back later.
OXInterfaceVector::OXInterfaceVector(const OXInterfaceVector& other) : fItems(other.fItems)
{
    for (OXInterface* i : fItems)
        oxiGetReference(i);
}
OXInterfaceVector& OXInterfaceVector::operator=(const OXInterfaceVector& other)
{
    // Without this test, self-assignment would move the items out and then copy from the emptied
    // vector, losing them all.
    if (this != &other) {
        std::vector<OXInterface*> old = std::move(fItems);
        fItems = other.fItems;
        for (OXInterface* i : fItems)
            oxiGetReference(i);
        // The old items are released last, so destroy code started by a release finds the new
        // content already in place and referenced.
        for (OXInterface* i : old)
            oxiReleaseReference(i);
    }
    return *this;
}
OXInterfaceVector::~OXInterfaceVector() { clear(); }
size_t OXInterfaceVector::size() const { return fItems.size(); }
// The result is borrowed: no reference is added for the caller.
OXInterface* OXInterfaceVector::at(size_t index) const { return index < fItems.size() ? fItems[index] : nullptr; }
void OXInterfaceVector::add(OXInterface* iface)
{
    fItems.push_back(iface);
    oxiGetReference(iface);
}
// Because the items move to a local first, a nested clear started by a release finds an empty
// vector and cannot release the same reference twice.
void OXInterfaceVector::clear()
{
    // Releasing may run destroy code that looks at this vector: empty it first.
    std::vector<OXInterface*> old = std::move(fItems);
    fItems.clear();
    for (OXInterface* i : old)
        oxiReleaseReference(i);
}
