%% A C or C++ header of the Auxiliary File Generator: its include guard is
%% named after the file, as the code generator names the guards of the
%% headers it writes.
// $(_file)
#ifndef $(_IncSymbolZorvane1)
#define $(_IncSymbolZorvane1)

#endif  // $(_IncSymbolZorvane1)
