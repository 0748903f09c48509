%% A C or C++ source of the Auxiliary File Generator: it includes the header
%% of its own name, which the generator makes beside it ("util.h .cpp").
// $(_file)
#include "$(_primary).h"
