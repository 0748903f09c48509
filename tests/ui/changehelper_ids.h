// The control ids of ui_changehelper's dialog (changehelper.cpp), which its
// screen test (changeorderscreen_test.cpp) finds the controls by.
#pragma once

enum : int {
    IDC_FIRST = 100,
    IDC_LIST = IDC_FIRST,
    IDC_DROPLIST = 101,
    IDC_REPORT = 102,
    IDC_TREE = 103,
    IDC_EDIT = 104,
    IDC_CHECK = 105,
    IDC_ONE = 106,
    IDC_TWO = 107,
    IDC_LAST = 199,
};
