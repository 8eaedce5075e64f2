// The typed result of one user equation as the numerical core receives it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// type is the expression language's value type code (0 undefined, 1 integer,
// 2 real, 3 boolean, 4 time, 5 string, 6 pointer to symbol, 11 the
// set-to-undefined marker); value holds the payload in the layout of that type:
// int32, double, one byte, int32 milliseconds then uint32 seconds, or up to 99
// characters and a NUL.
struct EqnValueRecord {
  int32_t type = 0;
  alignas(8) unsigned char value[100] = {};

  double real() const {
    double x;
    std::memcpy(&x, value, sizeof x);
    return x;
  }
  int32_t integer() const {
    int32_t x;
    std::memcpy(&x, value, sizeof x);
    return x;
  }
  std::string text() const { return std::string(reinterpret_cast<const char*>(value), strnlen(reinterpret_cast<const char*>(value), sizeof value)); }
};
