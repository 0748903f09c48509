/*
 * Holds the defaults of the generator's settings, ties each stored setting to its profile key, and
 * works out the names of a class's generated files. Reset fills the fields and Items lists them
 * for the base class, which does the loading and saving. File names are built in two layers:
 * RawGetFileName picks the path for the kind of file, then GetFileName applies the separator and
 * case options. The smaller options class at the end follows the same pattern of Reset and Items.
 */
#include "codegen/cppoptions.h"

#include <cstdio>
#include <cstring>

#include "kernel/literals.h"
#include "kernel/pathname.h"
#include "model/classrecord.h"
#include "platform/textcopy.h"

namespace {

// Both tables are indexed by COMMENTKIND. They differ in the first two places: headers carry the
// class description and no history, sources the reverse.
constexpr LONG32 kDefaultHeaderComments[CMT_COUNT] = {1, 0, 1, 1, 1, 1, 1, 1};
constexpr LONG32 kDefaultSourceComments[CMT_COUNT] = {0, 1, 1, 1, 1, 1, 1, 1};

using Item = TOptionItem;

// A stored file name with every "*" replaced by the class's qualified name,
// then every "::" by "_": "*.h" of geo::TPoint becomes "geo_TPoint.h".
String ExpandFileName(const char* stored, const TClassRecord& cls)
{
    // The order of the two replacements matters, since the class name put in for "*" may itself
    // contain "::". Done the other way round, those colons would stay in the file name.
    String name(stored);
    if (name.Index('*') >= 0)
        name.Replace("*", cls.QualifiedName(), -1, nullptr);
    name.Replace("::", "_", -1, nullptr);
    return name;
}

}  // namespace

// ---- TCppOptions

TCppOptions::TCppOptions()
{
    // Set here and not in Reset, so returning to the defaults never changes which profile section
    // the object belongs to.
    section = Section;
    Reset();
}

TCppOptions::~TCppOptions() = default;

// Also run by the constructor, so it has to give a value to every field of a plain type; nothing
// else initialises those.
void TCppOptions::Reset()
{
    SceCopyCut(HeaderExt, sizeof HeaderExt, ".h");
    // With its terminator ".cpp" takes exactly the five bytes of the field, so a longer default
    // would need a larger array.
    SceCopyCut(SourceExt, sizeof SourceExt, ".cpp");
    SceCopyCut(DefaultCallType, sizeof DefaultCallType, "");
    saveSettings = 1;
    LegalTemplate = "Standard Legal";
    Namespace = "";
    StdInclude = "";
    StdIncludeStyle = COND_DEFAULT;
    StdIncludeSystemDelims = 1;
    ClassHeaderStyle = COND_DEFAULT;
    ClassHeaderPathFormat = PATHFMT_FILE_NAME;
    ClassHeaderSystemDelims = 0;
    CreateOutputDir = Prompt;
    OverwriteModified = Prompt;
    GenHeader = 1;
    GenSource = 1;
    GenFracture = 0;
    // FractureDir keeps its value: the directory is not a setting one resets.
    SystemDelims = INCDELIM_ANGLE;
    NormalDelims = INCDELIM_QUOTES;
    // Fracture files start with all comment kinds off, unlike headers and sources.
    for (int i = 0; i < CMT_COUNT; ++i) {
        HeaderComments[i] = kDefaultHeaderComments[i];
        SourceComments[i] = kDefaultSourceComments[i];
        FractureComments[i] = 0;
    }
    TabSize = 8;
    IndentSize = 4;
    UseTabs = 1;
    LineCommentColumn = 40;
    DividerWidth = 78;
    DefaultIncludeStyle = COND_ZORVANE;
    DefineClassSymbols = 0;
    ModifiedOnly = 1;
    InheritedTypedef = 0;
    ClassDefMacro = 0;
    UseLineDrawingChars = 0;
    VoidParmList = 0;
    MarkReadOnly = 0;
    DefaultClassModifier = "";
    // Fills all 14 places and leaves no terminator, so the field must be read by length and never
    // as a C string. The stars take effect only if UseLineDrawingChars is on.
    std::memset(LineDrawingChars, '*', sizeof LineDrawingChars);
    GenMemCheck = 0;
    MemCheckTemplate = "Zorvane MemCheck";
    OutOfLineInlines = 0;
    CStyleComments = 0;
    UnixFormat = 0;
    LowerCaseFileNames = 0;
    LowerCaseIncludes = 0;
    UseNamespaceMacro = 1;
}

// Builds the table on every call from this object's own fields, so a copied options object loads
// into itself and not into its source. A new setting needs both an entry here and a default in
// Reset: without the entry it is neither loaded nor saved.
std::vector<TOptionItem> TCppOptions::Items()
{
    // A text missing from the whole chain reads as empty here, not as its
    // default: a profile without a legal template generates no legal text.
    const unsigned text = Item::AbsentIsEmpty;
    return {
        Item::CharsItem(KeyHeaderExt, HeaderExt, sizeof HeaderExt).With(Item::IgnoreResult),
        Item::CharsItem(KeySourceExt, SourceExt, sizeof SourceExt).With(Item::IgnoreResult),
        Item::CharsItem(KeyDefaultCallType, DefaultCallType, sizeof DefaultCallType).With(Item::IgnoreResult),
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::TextItem(KeyLegalTemplate, LegalTemplate).With(text),
        Item::TextItem(KeyNamespace, Namespace).With(text),
        Item::TextItem(KeyStdInclude, StdInclude).With(text).EmptyAs(NoStdInclude),
        Item::EnumItem(KeyStdIncludeStyle, ENUMLIST_CONDSTYLE, StdIncludeStyle),
        Item::EnumItem(KeyStdIncludeSystemDelims, ENUMLIST_FLAG, StdIncludeSystemDelims),
        Item::EnumItem(KeyClassHeaderStyle, ENUMLIST_CONDSTYLE, ClassHeaderStyle),
        Item::EnumItem(KeyClassHeaderPathFormat, ENUMLIST_PATHFORMAT, ClassHeaderPathFormat),
        Item::EnumItem(KeyClassHeaderSystemDelims, ENUMLIST_FLAG, ClassHeaderSystemDelims),
        Item::EnumItem(KeyCreateOutputDir, ENUMLIST_NYP, CreateOutputDir),
        Item::EnumItem(KeyOverwriteModified, ENUMLIST_NYP, OverwriteModified),
        Item::EnumItem(KeyGenHeader, ENUMLIST_FLAG, GenHeader),
        Item::EnumItem(KeyGenSource, ENUMLIST_FLAG, GenSource),
        Item::EnumItem(KeyGenFracture, ENUMLIST_FLAG, GenFracture),
        Item::TextItem(KeyFractureDir, FractureDir).With(text),
        Item::EnumItem(KeySystemDelims, ENUMLIST_INCDELIM, SystemDelims),
        Item::EnumItem(KeyNormalDelims, ENUMLIST_INCDELIM, NormalDelims),
        Item::SetItem(KeyHeaderComments, ENUMLIST_COMMENTKINDS, HeaderComments, CMT_COUNT),
        Item::SetItem(KeySourceComments, ENUMLIST_COMMENTKINDS, SourceComments, CMT_COUNT),
        Item::SetItem(KeyFractureComments, ENUMLIST_COMMENTKINDS, FractureComments, CMT_COUNT),
        Item::NumberItem(KeyTabSize, TabSize),
        Item::NumberItem(KeyIndentSize, IndentSize),
        Item::EnumItem(KeyUseTabs, ENUMLIST_FLAG, UseTabs),
        Item::NumberItem(KeyLineCommentColumn, LineCommentColumn),
        Item::NumberItem(KeyDividerWidth, DividerWidth),
        Item::EnumItem(KeyDefaultIncludeStyle, ENUMLIST_CONDSTYLE, DefaultIncludeStyle),
        Item::EnumItem(KeyDefineClassSymbols, ENUMLIST_FLAG, DefineClassSymbols),
        Item::EnumItem(KeyModifiedOnly, ENUMLIST_FLAG, ModifiedOnly),
        Item::EnumItem(KeyInheritedTypedef, ENUMLIST_FLAG, InheritedTypedef),
        Item::EnumItem(KeyClassDefMacro, ENUMLIST_FLAG, ClassDefMacro),
        Item::EnumItem(KeyUseLineDrawingChars, ENUMLIST_FLAG, UseLineDrawingChars),
        Item::EnumItem(KeyVoidParmList, ENUMLIST_FLAG, VoidParmList),
        Item::EnumItem(KeyMarkReadOnly, ENUMLIST_FLAG, MarkReadOnly),
        Item::TextItem(KeyDefaultClassModifier, DefaultClassModifier).With(text),
        Item::FixedCharsItem(KeyLineDrawingChars, LineDrawingChars, LineDrawingCharCount).With(Item::LoadOnly),
        Item::EnumItem(KeyGenMemCheck, ENUMLIST_FLAG, GenMemCheck),
        Item::TextItem(KeyMemCheckTemplate, MemCheckTemplate).With(text),
        Item::EnumItem(KeyOutOfLineInlines, ENUMLIST_FLAG, OutOfLineInlines),
        Item::EnumItem(KeyCStyleComments, ENUMLIST_FLAG, CStyleComments),
        Item::EnumItem(KeyUnixFormat, ENUMLIST_FLAG, UnixFormat),
        Item::EnumItem(KeyLowerCaseFileNames, ENUMLIST_FLAG, LowerCaseFileNames),
        Item::EnumItem(KeyLowerCaseIncludes, ENUMLIST_FLAG, LowerCaseIncludes),
        Item::EnumItem(KeyUseNamespaceMacro, ENUMLIST_FLAG, UseNamespaceMacro),
    };
}

void TCppOptions::GetLineDrawingChars(char* out, int n) const
{
    // The built-in set has exactly 14 characters, like the field, so the limit below fits either
    // source.
    const char* set = UseLineDrawingChars ? LineDrawingChars : DefaultLineDrawingChars;
    // A request for 20 copies 14 and leaves the rest of the caller's buffer untouched; zero or a
    // negative count copies nothing.
    if (n > LineDrawingCharCount)
        n = LineDrawingCharCount;
    if (n > 0)
        std::memcpy(out, set, static_cast<std::size_t>(n));
}

// Works on a copy and compares at the end, so the name is written only when it differs. With both
// options on, "Src\Geo.h" becomes "src/geo.h" and the answer is 1; a second call on that result
// answers 0.
int TCppOptions::AdjustFileName(String& name, int isInclude) const
{
    String copy(name.Len() > 0 ? static_cast<const char*>(name) : "");
    if (UnixFormat)
        copy.Replace("\\", "/", -1, nullptr);
    // Include references and file names have separate switches, so a lower-case include can refer
    // to a file whose generated name keeps its capitals.
    if (isInclude ? LowerCaseIncludes : LowerCaseFileNames)
        copy.Lower();
    if (copy == static_cast<const char*>(name))
        return 0;
    name = copy;
    return 1;
}

// Gives functions and data of one class different prefixes, so that a function and a data item
// with the same id do not share a file.
void TCppOptions::GetFracturePrefix(ULONG32 classId, char* fnPrefix, char* dataPrefix)
{
    if (classId <= 0xFFFF) {
        std::snprintf(fnPrefix, 10, "%04x", static_cast<unsigned>(classId));
        std::snprintf(dataPrefix, 10, "%04x", static_cast<unsigned>(classId));
        // The first hex digit is moved to the letters "g" to "v", which no hex number uses. Class
        // id 0x2A3F gives "2a3f" for functions and, as 2 turns into "i", "ia3f" for data.
        dataPrefix[0] = static_cast<char>('g' + ((classId >> 12) & 0xF));
        return;
    }
    // A larger id does not fit four digits. Its prefixes start with a letter
    // that no four-character prefix starts with ("w" functions, "x" data)
    // and carry all eight digits, so that no two classes share a file name.
    const std::string digits = SceFormatHex8(classId);
    // One letter, eight digits and the terminator fill the ten bytes exactly. Class id 0x12345
    // gives "w00012345" and "x00012345".
    std::snprintf(fnPrefix, 10, "w%s", digits.c_str());
    std::snprintf(dataPrefix, 10, "x%s", digits.c_str());
}

// Picks the path before the separator and case options are applied. A name that comes out empty
// gets no extension, so that it stays recognisable as "no such file".
int TCppOptions::RawGetFileName(TPathname& out, const TClassRecord& cls, GENFILETYPE kind, ULONG32 item) const
{
    // The path object may come from an earlier use; an old error left in it would make this call
    // report failure.
    out.ClearError();
    const String source = ExpandFileName(cls.szSourceFile, cls);
    switch (kind) {
    case GENFILE_HEADER: {
        const String header = ExpandFileName(cls.szHeaderFile, cls);
        // A header name of its own wins. Without one the header takes the source path with its
        // extension removed, so "geo.cpp" leads to "geo" and, with the default extension, to
        // "geo.h".
        if (!header.IsNull()) {
            out.Path(header);
        } else if (out.Path(source)) {
            out.Ext(nullptr);
        }
        if (!out.Error() && out.Len() > 0)
            out.DefExt(HeaderExt);
        break;
    }
    case GENFILE_SOURCE:
        if (out.Path(source) && out.Len() > 0)
            out.DefExt(SourceExt);
        break;
    case GENFILE_FNFRACTURE:
    case GENFILE_DATAFRACTURE: {
        // A configured directory is shared by all classes, which is why the file names below carry
        // the class id. Otherwise a class stored in "src/geo.cpp" gets the folder "geo".
        if (!FractureDir.IsNull()) {
            out.Path(FractureDir);
        } else {
            // The source file's own name, without its extension, as a folder
            // of the current directory.
            TPathname sourcePath(source);
            if (out.Path(sourcePath.File()))
                out.Ext(nullptr);
        }
        char fnPrefix[10];
        char dataPrefix[10];
        GetFracturePrefix(cls.cid, fnPrefix, dataPrefix);
        char name[32];
        // Class prefix and item id together make the name: function 0x1B of class 0x2A3F is
        // "2a3f001b", and a data item with the same id is "ia3f001b". An id above 0xFFFF simply
        // prints more digits, for which the buffer has room.
        std::snprintf(name, sizeof name, "%s%04x", kind == GENFILE_FNFRACTURE ? fnPrefix : dataPrefix,
            static_cast<unsigned>(item));
        if (!out.Error() && out.AddFile(name))
            out.Ext(SourceExt);
        break;
    }
    // Any other kind gives an empty path and still counts as success.
    default:
        out.Path("");
        break;
    }
    return !out.Error();
}

// The text is rewritten only when an option asks for it; otherwise the path stays as
// RawGetFileName left it.
int TCppOptions::GetFileName(TPathname& out, const TClassRecord& cls, GENFILETYPE kind, ULONG32 item) const
{
    if (!RawGetFileName(out, cls, kind, item))
        return 0;
    if (UnixFormat || LowerCaseFileNames) {
        String text(out.Path());
        AdjustFileName(text, 0);
        // Stored as it is: the path's own normalising must not undo the
        // options' choice of separators and case.
        const int normalize = out.AutoNormalize();
        // The caller's setting is saved first and put back after the text is stored, so the path
        // object behaves as before in later use.
        out.AutoNormalize(0);
        out.Path(text);
        out.AutoNormalize(normalize);
    }
    return !out.Error();
}

// ---- TClassFoundryOptions

TClassFoundryOptions::TClassFoundryOptions()
{
    section = Section;
    Reset();
}

TClassFoundryOptions::~TClassFoundryOptions() = default;

// These values match the initialisers in the class declaration. The constructor runs this too, so
// a default changed in one place must be changed in the other.
void TClassFoundryOptions::Reset()
{
    saveSettings = 1;
    RestoreDesktop = 1;
    SaveDesktop = 1;
    RestoreSelections = 0;
    BypassCommandOptions = 0;
}

// Plain flags without special load or save rules, unlike several items of TCppOptions.
std::vector<TOptionItem> TClassFoundryOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, ENUMLIST_FLAG, saveSettings),
        Item::EnumItem(KeyRestoreDesktop, ENUMLIST_FLAG, RestoreDesktop),
        Item::EnumItem(KeySaveDesktop, ENUMLIST_FLAG, SaveDesktop),
        Item::EnumItem(KeyRestoreSelections, ENUMLIST_FLAG, RestoreSelections),
        Item::EnumItem(KeyBypassCommandOptions, ENUMLIST_FLAG, BypassCommandOptions),
    };
}
