/*
 * Expands a wizard's template into DX text and merges that text into the class the host calls
 * active. RunGenerator drives the whole path: GenerateFile looks the template up and writes its
 * expansion to a file, and Import reads that file back through the update engine. The generator's
 * dictionary is shared by every step, so values a wizard adds or looks up are the ones its
 * template sees. Options, generator and update engine are made on first use unless the caller gave
 * them, and the class variables are set again before each generation. Errors of the helper objects
 * are carried into this object's own status.
 */
#include "composer/addincontext.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "appframe/dialogs/progressdialog.h"
#include "codegen/newengine.h"
#include "codegen/newoptions.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/editorupdate.h"
#include "composer/listnodes.h"
#include "composer/templatefolders.h"
#include "kernel/linereader.h"
#include "kernel/outputfile.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagexpr.h"
#include "model/buildtagresult.h"
#include "model/dictionary.h"
#include "model/dxreader.h"
#include "model/itemrecords.h"

namespace {

// The names of the data members that each object of the class holds, one per
// line: the class's member data as the tree lists them, without the static
// ones and those marked deleted; their types (the declarations' texts before
// the names) line for line in `types`.
std::string DataMemberNames(TClassRootPropNode& root, std::string& types)
{
    std::string names;
    // The categories and, further down, their items are read on demand, so each level is filled
    // before its children are walked.
    root.FillChildren(0);
    for (TAbsClassProperty* category : root.Children()) {
        if (category->GetTypeId() != NODETYPE_MEMBER_DATA_ITEMS)
            continue;
        category->FillChildren(0);
        for (TAbsClassProperty* item : category->Children()) {
            auto* data = dynamic_cast<TMemberDataPropNode*>(item);
            if (data == nullptr || data->IsGlobal() || data->GetOwnStatus() == NODE_DELETED)
                continue;
            TMemberDataRecord member;
            // Only the TDataRecord part of the node's record is copied, into a local
            // TMemberDataRecord whose methods then answer the name, the static flag and the parts
            // of the declaration. The node itself is not changed.
            static_cast<TDataRecord&>(member) = data->record;
            const String name = member.GetName();
            if (member.Static() || name.Len() == 0)
                continue;
            String type, declared, rest;
            member.SplitDataDecl(type, declared, rest);
            // Nameless items were skipped above, so an empty `names` means the first entry. Both
            // strings get their separator together, which keeps line n of one matched to line n of
            // the other: `int a` and `long b` give "a\nb" and "int\nlong".
            if (!names.empty()) {
                names += '\n';
                types += '\n';
            }
            names += name.c_str();
            types += type.c_str();
        }
    }
    return names;
}

}  // namespace

TEditorAddInContext::TEditorAddInContext(TEditorMergeHost* mergeHost, CWnd* frameWindow, TSystem* sys,
    TNewOptions* givenOptions, TNewEngine* givenGenerator, TEditorUpdateEngine* givenEngine)
    : host(mergeHost), frame(frameWindow), system(sys), options(givenOptions), generator(givenGenerator),
      updateEngine(givenEngine)
{}

// The generator was built with a pointer to the options, so the options go last. An ownership flag
// is set only where this object made the part itself; parts given by the caller are left alone.
TEditorAddInContext::~TEditorAddInContext()
{
    if (ownsUpdateEngine)
        delete updateEngine;
    if (ownsGenerator)
        delete generator;
    if (ownsOptions)
        delete options;
}

TNewEngine* TEditorAddInContext::Generator()
{
    if (generator == nullptr) {
        if (options == nullptr) {
            options = new TNewOptions;
            ownsOptions = 1;
        }
        generator = new TNewEngine(system, options);
        ownsGenerator = 1;
        // AddClassVariables calls Generator() again. That call returns at once because `generator`
        // is already set, so this line has to stay after the assignment.
        AddClassVariables();
    }
    return generator;
}

void TEditorAddInContext::AddClassVariables()
{
    // A nonzero answer also means that there is a host with an active class, which is why `root`
    // is used below without a test. On zero the dictionary is left as it is, including values set
    // earlier.
    if (!CanUpdateClass())
        return;
    TClassRootPropNode* root = host->GetActiveClass();
    const TClassRecord& record = root->Record();
    TGenDictionary* dictionary = Generator()->GetGenDictionary();
    // The merge goes into the active class window, the class described here.
    dictionary->AddLiteral("ClassReference", "*");
    dictionary->AddLiteral("ClassName", record.ClassName().c_str());
    dictionary->AddLiteral("ClassNamespace", record.Namespace().c_str());
    dictionary->AddLiteral("ClassQualifiedName", record.QualifiedName().c_str());
    std::string types;
    // The call fills `types` as a side effect, so it has to come before the line that stores
    // `types`. A class without such members stores two empty strings.
    dictionary->AddLiteral("ClassDataMembers", DataMemberNames(*root, types).c_str());
    dictionary->AddLiteral("ClassDataTypes", types.c_str());
}

TEditorUpdateEngine* TEditorAddInContext::UpdateEngine()
{
    if (updateEngine == nullptr) {
        updateEngine = new TEditorUpdateEngine(host);
        ownsUpdateEngine = 1;
    }
    return updateEngine;
}

// ---------------------------------------------------------------- dictionary

void TEditorAddInContext::AddLiteral(const char* name, const char* value)
{
    Generator()->GetGenDictionary()->AddLiteral(name, value);
}

void TEditorAddInContext::AddValue(const char* name, const char* value)
{
    Generator()->GetGenDictionary()->Add(name, value);
}

// Returns 1 and sets `value` when the name is known; otherwise returns 0 and leaves `value` as the
// caller had it.
int TEditorAddInContext::LookupValue(const char* name, std::string& value)
{
    TGenDictionary* dictionary = Generator()->GetGenDictionary();
    String found;
    // A literal comes back as it was given, without its protection.
    if (!dictionary->LookupLiteral(name, found)) {
        // A name not in the dictionary is an answer, not a failure.
        dictionary->ClearError();
        return 0;
    }
    value = found.c_str();
    return 1;
}

// A null text expands like an empty one. `result` is assigned only after the expansion succeeded,
// so a failure leaves it unchanged.
int TEditorAddInContext::ExpandText(const char* text, std::string& result)
{
    TGenDictionary* dictionary = Generator()->GetGenDictionary();
    String expanded;
    if (!dictionary->Expand(text != nullptr ? text : "", expanded)) {
        TheFailure(*dictionary);
        return 0;
    }
    result = expanded.c_str();
    return 1;
}

int TEditorAddInContext::ExpandTextInPlace(std::string& text)
{
    // The source is copied so that the text being read and the string being written are separate;
    // after a failure `text` still holds its old content.
    std::string copy = text;
    return ExpandText(copy.c_str(), text);
}

// The return value is 1 even when the reset fails; the failure is then found only in the status.
// The class variables are put in again in both cases.
int TEditorAddInContext::ResetGenerator()
{
    if (generator != nullptr) {
        if (!generator->Reset())
            TheFailure(*generator);
        AddClassVariables();
    }
    return 1;
}

// Zero has three sources: an empty expression, one that evaluates to 0, and one that failed. Only
// the last sets the status, so a caller that must tell them apart has to look there.
int TEditorAddInContext::EvaluateExpression(const char* expression)
{
    if (expression == nullptr || *expression == '\0')
        return 0;
    TBuildTagExpr expr(expression);
    std::string diagnostic;
    if (!expr.Compile()) {
        diagnostic = std::string("Invalid control expression: ") + expression;
    } else {
        TBuildTagResult result = expr.Evaluate(*Generator()->GetGenDictionary());
        if (result.IsNumber())
            return result.GetInt();
        diagnostic = std::string("Control expression does not evaluate to a numeric value: ") + expression;
    }
    Fail(ESP_TEMPLATE_COMMAND_SYNTAX, diagnostic.c_str(), "TEditorAddInContext::EvaluateExpression()");
    if (system != nullptr)
        system->ErrorMsg(*this);
    return 0;
}

int TEditorAddInContext::CanUpdateClass()
{
    if (!insertAllowed)
        return 0;
    TClassRootPropNode* root = host != nullptr ? host->GetActiveClass() : nullptr;
    // With no host `root` is null, so the test of `root` also guards the use of `host`.
    return root != nullptr && !host->IsReadOnly(root);
}

// ---------------------------------------------------------------- templates

std::vector<std::string> TEditorAddInContext::TemplateSearchPath()
{
    std::string systemDir;
    TPathname dir;
    // A missing system directory is no failure of the search: its error is cleared and `systemDir`
    // stays empty. A missing user directory likewise becomes an empty string.
    if (system != nullptr && system->GetSystemDir(dir))
        systemDir = dir.Path();
    else if (system != nullptr)
        system->ClearError();
    TPathname userDir;
    return ZrvnTemplateFolders(std::getenv("ZRVNWIZ"), std::getenv("ZORVANE"), systemDir,
        SceGetUserDir(userDir, 0) ? std::string(userDir.Path()) : std::string());
}

// `table` holds pointers into the strings of `lists`, so `lists` must not change while the table
// is in use. Both belong to the caller and so outlast this call, together with the reader that was
// given the table.
int TEditorAddInContext::OpenTemplate(
    TSourceReader& reader, const char* dxTemplate, std::vector<std::string>& lists, std::vector<const char*>& table)
{
    lists = TemplateSearchPath();
    table.clear();
    for (const std::string& list : lists)
        table.push_back(list.c_str());
    // The null entry ends the table. Its address is taken only afterwards, because adding entries
    // can move the vector's storage.
    table.push_back(nullptr);
    reader.SetSearchTable(table.data());
    // The reader would take a name that no list holds as it stands, that
    // is from the current directory: the template is looked up here first.
    TPathname path(dxTemplate);
    if (path.Error() || !path.Search(table.data(), 0))
        return TheFailure(path);
    if (!reader.Open(path.Path()))
        return TheFailure(reader);
    return 1;
}

int TEditorAddInContext::Generate(const char* dxTemplate, std::ostream& out)
{
    TSourceReader reader;
    std::vector<std::string> lists;
    std::vector<const char*> table;
    if (!OpenTemplate(reader, dxTemplate != nullptr ? dxTemplate : "", lists, table))
        return 0;
    // The template is opened first, so a template that is not found does not cause a generator to
    // be made.
    TNewEngine* engine = Generator();
    // The active class may have changed since the generator was made, so its description is
    // refreshed for each run.
    AddClassVariables();
    int ok = engine->Generate(reader, out);
    if (!ok)
        TheFailure(*engine);
    reader.Close();
    return ok;
}

int TEditorAddInContext::GenerateFile(const char* dxTemplate, const char* outputFile, std::string& path, int& remove)
{
    TSourceReader reader;
    std::vector<std::string> lists;
    std::vector<const char*> table;
    if (!OpenTemplate(reader, dxTemplate, lists, table))
        return 0;
    NYP overwrite = Prompt;
    if (outputFile == nullptr || *outputFile == '\0') {
        TPathname tmp;
        int fd = -1;
        // The file is created here only to reserve its name. The descriptor is closed at once
        // because TOutputFile opens the file again by path.
        if (!tmp.CreateTmp(nullptr, ".dx", &fd))
            return TheFailure(tmp);
        ::close(fd);
        path = tmp.Path();
        remove = 1;
        // The temporary file already exists, so the overwrite question is answered in advance. A
        // named file keeps Prompt.
        overwrite = Yes;
    } else {
        std::error_code ec;
        // A relative name is fixed against the current directory now, so that Import gets a full
        // path: "out.dx" in /work becomes "/work/out.dx".
        path = std::filesystem::absolute(outputFile, ec).string();
        if (ec)
            return Fail(ESP_CANT_OPEN_FILE, outputFile, "TEditorAddInContext::RunGenerator()");
        remove = 0;
    }
    TOutputFile output(path.c_str());
    // The temporary file made above goes with every failure; a named one is
    // the user's.
    auto fail = [&](ESP& cause) {
        TheFailure(cause);
        if (remove)
            TPathname(path.c_str()).Delete();
        return 0;
    };
    // The cast gives the null pointer a type, which selects the dialog overload of Open when there
    // is no system to ask through.
    int opened = system != nullptr ? output.Open(*system, Prompt, overwrite)
                                   : output.Open(static_cast<TESPDialog*>(nullptr), Prompt, overwrite);
    if (!opened)
        return fail(output);
    TNewEngine* engine = Generator();
    AddClassVariables();
    if (!engine->Generate(reader, output.out)) {
        // The output is closed before `fail` deletes a temporary file.
        output.Close(1);
        return fail(*engine);
    }
    if (!output.Close(0))
        return fail(output);
    reader.Close();
    return 1;
}

int TEditorAddInContext::Import(const char* file, int remove)
{
    int ok = 1;
    {
        // The inner block ends the importer, the progress dialog and the reader before the file
        // they worked on is deleted below.
        TReader reader(file, nullptr);
        if (reader.Error())
            return TheFailure(reader);
        std::unique_ptr<TZorvaneStatusDialog> progress;
        if (frame != nullptr)
            progress = std::make_unique<TZorvaneStatusDialog>(frame, system, 109);
        TImportEngine importer(system, &reader, UpdateEngine(), progress.get(), 0);
        if (!importer.Run())
            ok = TheFailure(importer);
    }
    // A file that failed to import stays for the user to look at.
    if (ok && remove) {
        TPathname path(file);
        // The merge is already done at this point, so a result of 0 from here means only that the
        // file could not be deleted.
        if (!path.Delete())
            ok = TheFailure(path);
    }
    return ok;
}

int TEditorAddInContext::RunGenerator(const char* dxTemplate, const char* outputFile)
{
    std::string path;
    int remove = 0;
    // Without a template the output name is the input: (null, "a.dx") imports a.dx with `remove`
    // still 0, so the file stays. With neither name there is nothing to merge, which is an error.
    if (dxTemplate == nullptr || *dxTemplate == '\0') {
        if (outputFile == nullptr || *outputFile == '\0')
            return Fail(ESP_FILENAME_REQUIRED, nullptr, "TEditorAddInContext::RunGenerator()");
        path = outputFile;
    } else if (!GenerateFile(dxTemplate, outputFile, path, remove)) {
        return 0;
    }
    int ok = Import(path.c_str(), remove);
    // The class window is activated after a failed import too, but not when the generation failed,
    // since that returned above.
    if (host != nullptr)
        if (TClassRootPropNode* root = host->GetActiveClass())
            host->ActivateClass(root);
    return ok;
}
