// The repository on SQLite opened over a damaged file.
//
// A small repository (two classes with members, lists and texts, imported
// from the DX text below) is made once. Each input is a list of edits to a
// copy of its file, five bytes each: the offset (four bytes, little-endian,
// taken modulo the file's size) and the bits flipped there. The copy is
// opened; when it opens, every class is exported (the DX writer walks every
// table and list) and the classes are found again by name. Promises: the
// open, the export and the look-ups each end, with success or a status (the
// fuzzer's time-out tells a hang); the file as it was exports both classes.
// Points the seeds reach: a damaged file refused, a damaged file opened and
// walked, the file as it was walked.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "model/classrecord.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"
#include "support/model/dx_export.h"

namespace {

TFuzzPoint refused("a damaged file is refused");
TFuzzPoint damagedWalked("a damaged file opens and is walked");
TFuzzPoint pristineWalked("the file as it was exports both classes");

const char kClasses[] = R"dx(+DXLevel:2
+DXLevel:2
+Class:"Ns::CShape",Replace,Create
+Name:"Ns::CShape"
+ClassType:Class
+BuildTag:""
+MFC:Dynamic,NoMessage,StdAfx,NoClassWiz
+OWL:ResponseTable,2
+Modifier:""
+SourceFile:"shape.cpp"
+HeaderFile:"shape.h"
+Keywords:"a;b"
+Creator:"ann"
+Owner:"ann"
+CreateTime:"35a4b2c1"
+ModifyTime:"35a4b2c2"
+Stage:Dev
+ArchiveStatus:Current
+BaseClass:Virtual "CObject",Public,"base","DEBUG"
+InitializerParm:"0"
+Description
 A shape.
+History:Checked in by ann
 v1
+SampleCode
 CShape s;
+Custom:H0
 // h0
+Include:"afx.h",Sys,None
+Include:"a.h",,Default,"why","WIN32"
+SourceInclude:"b.h",No,Microsoft
+TemplateParm:"class T"
+Friend:"class CPal"
+UpdateTimestamp:"shape.h"
+Data:2
+BuildTag:""
+Name:"int $m_nCount"
+MFC:DDX
+Access:Private
+Static:No
+Comment:""
+StaticInitializer
 = 0
+EndData
+GlobalData
+ExternC
+Name:"int $g"
+EndData
+Function:3
+BuildTag:"!defined(NDEBUG)"
+Name:"Draw"
+Global:No
+ReturnType:"void"
+CallType:""
+Access:Public
+FnType:Virtual
+Const:Yes
+Inline:No
+Explicit
+MFC:MsgMap
+Declare:Yes
+Define:Yes
+Code
 return;
+Parm:"CDC* $pDC","device"
+ItemDescription
 The device.
+Message:"WM_PAINT"
+Exception:"CException*"
+EndFunction
+EndClass
+Class:"Plain",Replace,Create
+Name:"Plain"
+BaseClass:"Ns::CShape",Public,"",""
+Function
+Name:"Run"
+Parm:"int $n = 0",""
+EndFunction
+EndClass
)dx";

std::string Folder(const char* name)
{
    const std::string folder = TFuzzScratch::Dir() + "/" + name;
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

// The repository file in `folder`, with the files SQLite may leave beside it
// gone.
std::string FileIn(const std::string& folder)
{
    const std::string file = folder + "/Zorvane.db";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((file + suffix).c_str());
    return file;
}

// Opens the repository of `folder`; 1, or 0 with a status.
int Open(TZorvaneDaoDatabase& db, const std::string& folder)
{
    TDbAlias alias;
    alias.strName = "Fuzz";
    alias.strDatabaseDir = folder.c_str();
    FUZZ_CHECK(db.AttachToAlias(alias), "the repository is named");
    if (db.Open(0, 0, nullptr))
        return 1;
    FUZZ_CHECK(db.Status() != 0, "a refused open has a status");
    return 0;
}

// Every class exported, then each found by its name; the count exported, or
// -1 when the export failed (with a status).
int Walk(TZorvaneDaoDatabase& db)
{
    int classes = 0;
    ESP failure;
    if (!ExportAllClasses(db, TFuzzScratch::Dir() + "/out.dx", classes, failure)) {
        FUZZ_CHECK(failure.Status() != 0, "a failed export has a status");
        return -1;
    }
    TZorvaneDatabaseTable* table = db.GetClassTable();
    std::vector<std::string> names;
    for (int ok = table->MoveFirst(); ok && table->GetRecord(); ok = table->MoveNext())
        names.push_back(db.GetClassRecord()->szName);
    table->ClearError();
    for (const std::string& name : names) {
        std::vector<ULONG32> ids;
        if (!db.FindClassIdsByName(name.c_str(), ids))
            FUZZ_CHECK(db.Status() != 0, "a failed look-up has a status");
        db.ClearError();
    }
    return classes;
}

// The pristine repository file.
const std::string& Pristine()
{
    static const std::string bytes = [] {
        const std::string folder = Folder("base");
        FileIn(folder);
        TZorvaneDaoDatabase db(&TFuzzSystem::Get());
        TDbAlias alias;
        alias.strName = "Base";
        alias.strDatabaseDir = folder.c_str();
        FUZZ_CHECK(db.AttachToAlias(alias) && db.Create() && db.Open(0, 0, nullptr), "the repository is made");
        const std::string dx = TFuzzScratch::Write("classes.dx", kClasses);
        TReader reader(dx.c_str(), nullptr);
        TUpdateEngine receiver(&db);
        TImportEngine importer(&TFuzzSystem::Get(), &reader, &receiver, nullptr, 0);
        FUZZ_CHECK(importer.Run(), "the classes are imported");
        FUZZ_CHECK(Walk(db) == 2, "the repository exports both classes");
        db.ForceClose();
        return TFuzzScratch::Read(folder + "/Zorvane.db");
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TMP", TFuzzScratch::Dir().c_str(), 1);
    TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
    FuzzSetUp(!Pristine().empty(), "the repository file is made and read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes = Pristine();
    TFuzzInput input(data, size);
    while (input.Left() >= 5) {
        std::uint32_t offset = 0;
        for (int i = 0; i < 4; ++i)
            offset |= static_cast<std::uint32_t>(input.Byte()) << (8 * i);
        bytes[offset % bytes.size()] ^= static_cast<char>(input.Byte());
    }
    const std::string folder = Folder("damaged");
    const std::string file = FileIn(folder);
    TFuzzScratch::Write(file.substr(TFuzzScratch::Dir().size() + 1), bytes);
    TZorvaneDaoDatabase db(&TFuzzSystem::Get());
    if (refused.ReachIf(!Open(db, folder)))
        return 0;
    const int classes = Walk(db);
    if (size < 5) {
        FUZZ_CHECK(classes == 2, "the file as it was exports both classes");
        pristineWalked.Reach();
    } else {
        damagedWalked.Reach();
    }
    db.ForceClose();
    return 0;
}
