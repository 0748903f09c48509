#include "codegen/cppforms.h"

namespace CppForm {
namespace {

// clang-format off
constexpr int kFunctionForms[32] = {
    //  declaration  definition       G I S T
    0x00A, 0x081,  // 0 0 0 0  header, virtual/explicit | source, scope
    0x00A, 0x4A2,  // 0 0 0 1  header, virtual/explicit | header, template, scope, no description
    0x012, 0x081,  // 0 0 1 0  header, static | source, scope
    0x012, 0x4A2,  // 0 0 1 1  header, static | header, template, scope, no description
    0x00E, 0x486,  // 0 1 0 0  header, inline, virtual/explicit | header, inline, scope, no description
    0x00E, 0x4A6,  // 0 1 0 1  header, inline, virtual/explicit | header, inline, template, scope, no description
    0x016, 0x486,  // 0 1 1 0  header, inline, static | header, inline, scope, no description
    0x016, 0x4A6,  // 0 1 1 1  header, inline, static | header, inline, template, scope, no description
    0x042, 0x001,  // 1 0 0 0  header, EXTERN_C | source
    0x022, 0x422,  // 1 0 0 1  header, template | header, template, no description
    0x011, 0x411,  // 1 0 1 0  source, static | source, static, no description
    0x011, 0x411,  // 1 0 1 1  source, static | source, static, no description
    0x206, 0x000,  // 1 1 0 0  header, inline, whole definition in the declaration pass
    0x226, 0x000,  // 1 1 0 1  header, inline, template, whole definition in the declaration pass
    0x205, 0x000,  // 1 1 1 0  source, inline (not static), whole definition in the declaration pass
    0x205, 0x000,  // 1 1 1 1  source, inline (not static), whole definition in the declaration pass
};

constexpr int kDataForms[16] = {
    //  declaration  definition       G S T
    0x002, 0x000,  // 0 0 0  header
    0x002, 0x000,  // 0 0 1  header
    0x012, 0x181,  // 0 1 0  header, static | source, scope, initializer
    0x012, 0x000,  // 0 1 1  header, static | nothing: no definition for a template class
    0x042, 0x101,  // 1 0 0  header, prefix | source, initializer
    0x042, 0x101,  // 1 0 1  header, prefix | source, initializer
    0x000, 0x111,  // 1 1 0  nothing | source, static, initializer
    0x000, 0x111,  // 1 1 1  nothing | source, static, initializer
};
// clang-format on

int Bit(int value)
{
    return value ? 1 : 0;
}

}  // namespace

int FunctionForm(int global, int isInline, int isStatic, int isTemplate, int definition)
{
    return kFunctionForms[16 * Bit(global) + 8 * Bit(isInline) + 4 * Bit(isStatic) + 2 * Bit(isTemplate) +
                          Bit(definition)];
}

int DataForm(int global, int isStatic, int isTemplate, int definition)
{
    return kDataForms[8 * Bit(global) + 4 * Bit(isStatic) + 2 * Bit(isTemplate) + Bit(definition)];
}

}  // namespace CppForm
