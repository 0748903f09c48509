// The registration of the automation library in the per-user key store, and
// the making of an automation object by ProgID through it.
//
// Registering writes, for each of the three objects, its ProgID and its
// versioned ProgID (default value the description, value "CLSID" the class
// id) and its class key with the library's path under "InprocServer32"
// (value "ThreadingModel" "both", as the objects were registered; they still
// answer one thread only). Unregistering removes those keys again.
//
// `ZaoCreateByProgId` resolves a ProgID there, loads the library with dlopen
// (it stays loaded: it holds the suite of the process) and asks its
// `ZaoCreateObject` for the object. A client so never links the suite.
#pragma once

#include "kernel/zaodispatch.h"

class TUserKeyStore;

// 1 when every key was written; 0 with the store's status.
int ZaoRegisterServer(TUserKeyStore& store, const char* libraryPath);
// Removes the keys; 1 also when they were not there.
int ZaoUnregisterServer(TUserKeyStore& store);
// The library registered for `progId`; empty when there is none.
std::string ZaoRegisteredLibrary(TUserKeyStore& store, const char* progId);
TZaoStatus ZaoCreateByProgId(TUserKeyStore& store, const char* progId, IZaoDispatch** object);
