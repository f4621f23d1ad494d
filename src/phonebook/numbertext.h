// The text form of a number as the program writes it into files: up to 15
// significant digits, no leading zeros, no trailing zeros after the point,
// exponent form from 1E+15 up and below 0.0001 ("1E+20", "1E-05").
#pragma once

#include <QString>

QString NumberToText(double value);
