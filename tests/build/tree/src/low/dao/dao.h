/*
 * Lets repo.cpp call daoValue(), which is defined in dao.cpp.
 */
#pragma once
int daoValue();
