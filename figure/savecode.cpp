// The saved-code writer: NAME.n, a function file that re-creates a tree of
// objects, in this layout:
//
//   function fig = NAME()
//   % ...the fixed comment header...
//
//   [path, name] = fileparts(which(nfilename));
//   nmfname = fullfile(path, [name '.nmf']);
//
//   if (exist(nmfname,'file')), load(nmfname), else load([name '.nmf']), end
//
//   h0 = figure('Color',[1 0 0], ...
//   	'Name','x');
//   h1 = axes('Parent',h0);
//   if nargout > 0, fig = h0; end
//
// Each object at depth d is "h<d> = <class>(...)", its pairs the Parent (d > 0),
// the properties goWriteProperties picks and the defaults stored on the
// object; children follow their parent, the last child first. When no value
// went to the data file the load line is overwritten by blanks of its length
// (its line breaks stay).
#include "figure/savecode.h"

#include <cstring>
#include <string>
#include <utility>

#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/gobject.h"
#include "objects/proplistings.h"
#include "platform/ox.h"
#include "platform/sv.h"
#include "platform/ut.h"

namespace {

SaveCodeState gState;

constexpr const char kHeader[] =
    "% This is the machine-generated representation of a Plotix object\n"
    "% and its children.  Note that handle values may change when these objects\n"
    "% are re-created. This may cause problems with any callbacks written to\n"
    "% depend on the value of the handle at the time the object was saved.\n"
    "% This problem is solved by saving the output as a FIG-file.\n"
    "%\n"
    "% To reopen this object, just type the name of the N-file at the Numora\n"
    "% prompt. The N-file and its associated NMF-file must be on your path.\n"
    "% \n"
    "% NOTE: certain newer features in Numora may not have been saved in this\n"
    "% N-file due to limitations of this format, which has been superseded by\n"
    "% FIG-files.  Figures which have been annotated using the plot editor tools\n"
    "% are incompatible with the N-file/NMF-file format, and should be saved as\n"
    "% FIG-files.\n"
    "\n"
    "[path, name] = fileparts(which(nfilename));\n"
    "nmfname = fullfile(path, [name '.nmf']);\n"
    "\n";

constexpr const char kLoadLine[] = "if (exist(nmfname,'file')), load(nmfname), else load([name '.nmf']), end";
constexpr const char kClosingLine[] = "if nargout > 0, fig = h0; end\n";
constexpr const char kVariablePrefix[] = "h";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// One save: the state starts fresh and, however the save ends, both files are
// closed and the state of a save this one interrupted comes back.
class SaveScope {
public:
    SaveScope() : outer_(std::move(gState)) { gState = SaveCodeState{}; }
    ~SaveScope()
    {
        closeFiles();
        gState = std::move(outer_);
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

    void adopt(FILE* code) { code_ = code; }
    // Closes both files; false when a buffered write failed.
    bool closeFiles()
    {
        bool ok = true;
        if (code_) {
            ok = !std::ferror(code_);
            ok = std::fclose(code_) == 0 && ok;
            code_ = nullptr;
        }
        if (gState.dataFile) {
            ok = nmfClose(gState.dataFile) == 0 && ok;
            gState.dataFile = nullptr;
        }
        return ok;
    }

private:
    SaveCodeState outer_;
    FILE* code_ = nullptr;
};

// A depth step that is undone however the children's walk ends.
struct DepthStep {
    DepthStep() { ++gState.depth; }
    ~DepthStep() { --gState.depth; }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
};

void writeChild(GObject* child, void* file) { gs_write_object(child, static_cast<FILE*>(file)); }

// ioAddFilenameExt's result as a string.
std::string withExtension(const char* name, const char* extension)
{
    char* joined = ioAddFilenameExt(name, extension);
    std::string s(joined);
    utFree(joined);
    return s;
}

} // namespace

SaveCodeState& gsSaveState() { return gState; }

void gs_fix_nfile_name(char* name)
{
    if (!name)
        return;
    for (size_t i = std::strlen(name); i-- > 0 && !isSeparator(name[i]);) {
        if (name[i] != '.')
            continue;
        if ((name[i + 1] == 'n' || name[i + 1] == 'N') && name[i + 2] == '\0')
            name[i] = '\0';
        else
            name[i] = '_';
    }
}

const char* gs_base_name(const char* path)
{
    if (!path)
        return "";
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (isSeparator(*p))
            base = p + 1;
    return base;
}

void gs_write_object(GObject* object, FILE* file)
{
    if (!object || !ggo_Serializable(object))
        return;
    const int depth = gState.depth;
    const char* className = utGetClassName(object->header.classNumber);
    std::fprintf(file, "%s%d = %s", kVariablePrefix, depth, className ? className : "");
    int pairs = 0;
    if (depth > 0) {
        std::fprintf(file, "('Parent',%s%d", kVariablePrefix, depth - 1);
        pairs = 1;
    }
    pairs = goWriteProperties(file, object, pairs, "(");
    pairs = goWriteDefaults(file, pairs, "(", object->defaults);
    if (pairs > 0)
        std::fputc(')', file);
    std::fputs(";\n", file);

    if (object->writeCallback) {
        char variable[32];
        std::snprintf(variable, sizeof variable, "%s%d", kVariablePrefix, depth);
        object->writeCallback(object, variable, file);
    }

    DepthStep deeper;
    oxiToEachSiblingObjectBackward(object->oxi, writeChild, file);
}

void numo_gs_write(GObject* object, const char* givenName)
{
    SaveScope save;
    std::string name = givenName ? givenName : "no_name";
    gs_fix_nfile_name(name.data());
    name.resize(std::strlen(name.c_str()));

    gState.codeFileName = withExtension(name.c_str(), ".n");
    FILE* file = ioFopenErrorChk(gState.codeFileName.c_str(), "w");
    if (!file)
        return;
    save.adopt(file);
    gState.dataFileName = withExtension(name.c_str(), ".nmf");
    gState.varCounter = 0;

    std::fprintf(file, "function fig = %s()\n", gs_base_name(name.c_str()));
    std::fputs(kHeader, file);
    const long loadLineAt = std::ftell(file);
    std::fputs(kLoadLine, file);
    std::fputs("\n\n", file);

    gs_write_object(object, file);
    std::fputs(kClosingLine, file);

    if (!gState.dataFile && loadLineAt >= 0 && std::fseek(file, loadLineAt, SEEK_SET) == 0)
        std::fprintf(file, "%*s", static_cast<int>(std::strlen(kLoadLine)), " ");
    if (!save.closeFiles())
        ioErrorMsg(2);
}
