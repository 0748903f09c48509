// Copyright $(_YYYY) Example Corporation. All rights reserved.
// File $(_file), generated on $(_MM)/$(_DD)/$(_YYYY).
