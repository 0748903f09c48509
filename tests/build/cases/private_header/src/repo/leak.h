// A header of repo that is not among its private headers.
#pragma once
#include "toolkit.h"
