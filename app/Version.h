#pragma once
#include <QString>

constexpr double ProgramVersion = 3.01;

// The version in its shortest decimal form with the user's decimal separator ("3,01").
QString ProgramVersionText();
