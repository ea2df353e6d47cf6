#pragma once
// The six counters of a procedure's description, each a 32-bit signed
// integer, all 0 at first: the result columns (FieldCount, which the
// generated class sets as m_nFields), every parameter of any kind with the
// return value among them (ParamCount, set as m_nParams), and the
// parameters of each kind. The procedure column table keeps them; a
// generation request carries a copy.

#include <cstdint>

struct Counts {
    int32_t FieldCount = 0, ParamCount = 0, InputParamCount = 0, InOutParamCount = 0,
            OutputParamCount = 0, ReturnValueCount = 0;
};
