#ifndef VZ_INTERVAL_OPERANDS_H
#define VZ_INTERVAL_OPERANDS_H
#include "nodes/parsenodes.h"
/* Refuses, while the statement is analysed, a NUMBER where an INTERVAL or a datetime is wanted (interval_operands.c). */
extern void interval_operands_check(Query *query);
#endif
