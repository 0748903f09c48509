// The three-valued setting of the suite: no, yes, or ask. For a question put
// to the user `Prompt` means ask; for the Ctrl and Shift key modes it means
// ask the keyboard.
#pragma once

enum NYP { No = 0, Yes = 1, Prompt = 2 };
