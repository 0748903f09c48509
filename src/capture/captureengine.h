// The capture engine: the batch engine that reads the generated files of a
// class list back into the repository.
//
// For every class of the list `TCaptureEngine` names the class's header and
// source by the C++ file naming (`TCppOptions::GetFileName`, with the C++
// options of the project profile, else the user profile), checks that each
// existing file is a generated one (2100 otherwise) and, with modified files
// only, that it changed since it was generated, and hands the files to a
// capture tool (capture/capturetool.h), which writes every class into one
// capture file. A missing file is not captured and is no error. After the
// last class the engine imports the capture file in one pass (`TReader`,
// `TImportEngine`, `TUpdateEngine` restricted to the run's class list) only
// when every class of the run was captured, and deletes the file when the
// options say so; when a class failed, nothing was captured or the user
// declined the results, the file is deleted without import. A run that ends
// without `AfterProcessing` (cancel, failed start) leaves the file as it is
// and imports nothing.
//
// Lock policy: with import into the repository only unlocked classes are
// treated; without, classes locked for editing (by the current user, or by
// another after a warning) are treated too. Exclusive locks never are.
#pragma once

#include <memory>

#include "model/absengine.h"

class TAbsCaptureDict;
class TAbsCaptureTool;
class TCaptureOptions;
class TCppOptions;
class TFileIdentInfo;
class TPathname;
class TQuickCaptureMap;

class TCaptureEngine : public TAbsEngine {
public:
    TCaptureEngine(TZorvaneDatabase* database, TCaptureOptions* options, TStatusDialog* statusDialog, short flags);
    ~TCaptureEngine() override;

    // The class list of the run (also what `Run` is given).
    void SetClassRefList(TClassRefList* list) { pClassList = list; }

    // Teaches `dictionary` the words of a modifier text: each word followed
    // by a parenthesised argument list as a modifier macro (317), every
    // other word as a modifier (302). The words stop at the first character
    // that cannot begin a name.
    static void AddModifierWords(TAbsCaptureDict& dictionary, const char* text);

protected:
    int AfterProcessing() override;
    int BeforeProcessing() override;
    void InitStatusDialog() override;
    int ProcessClass() override;
    int Ready() override;

private:
    // A class's file: its name (empty when it is not captured) and its
    // identification line.
    struct ClassFile;

    int LoadCppOptions();
    void UnloadCppOptions();
    int LoadCaptureTool();
    // The tool that `UseFleetIntakeTool` chooses.
    std::unique_ptr<TAbsCaptureTool> CreateCaptureTool();
    void UnloadCaptureTool();
    void SetLockPolicy();
    int DoProcessClass();
    // Steps of `DoProcessClass`.
    int NameClassFile(ClassFile& file, int kind);
    int CheckClassFile(ClassFile& file);
    int ChooseClassFiles(ClassFile& header, ClassFile& source);
    int CaptureClassFile(ClassFile& file, int isHeader);
    int UpdateObjectMap();
    int AddObjectMapItems(TQuickCaptureMap* map, TAbsCaptureDict* dictionary);
    void AddModifiers(const char* text);
    // Imports the capture file; 0 with the failure taken over.
    int ImportCaptureFile(const TPathname& file);
    int DeleteCaptureFile(TPathname& file);

    TCaptureOptions* captureOptions;
    std::unique_ptr<TCppOptions> cppOptions;
    std::unique_ptr<TAbsCaptureTool> captureTool;
    int allClassesCaptured = 0;
};
