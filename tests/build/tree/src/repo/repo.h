/*
 * Declares the sum that app.cpp tests for being above zero.
 */
#pragma once
int repoValue();
