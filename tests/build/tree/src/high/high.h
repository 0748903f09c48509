/*
 * Declares the value that repo.cpp adds and tools/big.cpp expects to be 11.
 */
#pragma once
int highValue();
