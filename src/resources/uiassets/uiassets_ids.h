// The ids of the menus, tool bars and accelerator tables of the
// user-interface library (libuiassets.so). A tool bar's bitmap and its
// name string have the tool bar's id. Command ids are shared with the string
// table (kernel/uistrings.h): a command's string is its prompt and tool tip.
#pragma once

#include <cstdint>

namespace uiassets {

// Menus.
inline constexpr std::uint32_t IDM_FOUNDRY = 100;
inline constexpr std::uint32_t IDM_FOUNDRY_PROJECT = 101;
inline constexpr std::uint32_t IDM_FOUNDRY_POPUP = 102;
inline constexpr std::uint32_t IDM_COMPOSER = 105;
inline constexpr std::uint32_t IDM_COMPOSER_TREE = 106;
inline constexpr std::uint32_t IDM_COMPOSER_TEXT = 107;
inline constexpr std::uint32_t IDM_DROP_POPUP = 110;
inline constexpr std::uint32_t IDM_INTAKE = 120;
inline constexpr std::uint32_t IDM_INTAKE_FILES = 121;
inline constexpr std::uint32_t IDM_INTAKE_CLASSES = 123;
inline constexpr std::uint32_t IDM_INTAKE_LOG = 124;
inline constexpr std::uint32_t IDM_INTAKE_FILES_POPUP = 125;
inline constexpr std::uint32_t IDM_INTAKE_CLASSES_POPUP = 126;

// Tool bars, their button strips and their names.
inline constexpr std::uint32_t IDT_COMPOSER_STANDARD = 200;
inline constexpr std::uint32_t IDT_COMPOSER_EDIT = 201;
inline constexpr std::uint32_t IDT_COMPOSER_CLASSTREE = 202;
inline constexpr std::uint32_t IDT_COMPOSER_TOOLS = 203;
inline constexpr std::uint32_t IDT_COMPOSER_TEXTFORMAT = 204;
inline constexpr std::uint32_t IDT_COMPOSER_TEXTTOOLS = 205;
inline constexpr std::uint32_t IDT_FOUNDRY_STANDARD = 206;
inline constexpr std::uint32_t IDT_FOUNDRY_PROJECT = 207;
inline constexpr std::uint32_t IDT_FOUNDRY_TOOLS = 208;
inline constexpr std::uint32_t IDT_INTAKE_STANDARD = 209;
inline constexpr std::uint32_t IDT_INTAKE_PROJECT = 210;
inline constexpr std::uint32_t IDT_INTAKE_TOOLS = 211;
inline constexpr std::uint32_t IDT_INTAKE_SELECTION = 212;
inline constexpr std::uint32_t IDT_LISTVIEW = 220;

// Accelerator tables.
inline constexpr std::uint32_t IDA_FOUNDRY = 20;
inline constexpr std::uint32_t IDA_FOUNDRY_PROJECT = 21;
inline constexpr std::uint32_t IDA_COMPOSER = 30;
inline constexpr std::uint32_t IDA_COMPOSER_TREE = 31;
inline constexpr std::uint32_t IDA_COMPOSER_TEXT = 32;
inline constexpr std::uint32_t IDA_COMPOSER_OTHER = 33;
inline constexpr std::uint32_t IDA_INTAKE = 40;
inline constexpr std::uint32_t IDA_INTAKE_FILES = 41;
inline constexpr std::uint32_t IDA_INTAKE_CLASSES = 42;
inline constexpr std::uint32_t IDA_INTAKE_LOG = 43;

}  // namespace uiassets
