// The macros that generated files use and leave to the including project.
#pragma once
#define ZRVN_BEGIN_NAMESPACE(name) namespace name {
#define ZRVN_END_NAMESPACE() }
#define EXTERN extern
#define EXTERN_C extern "C"
