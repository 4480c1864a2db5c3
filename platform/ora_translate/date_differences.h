#ifndef VZ_DATE_DIFFERENCES_H
#define VZ_DATE_DIFFERENCES_H
#include "parser/parse_node.h"
/* DATE − TIMESTAMP analysed again as an INTERVAL (date_differences.c); whether `query` was replaced. */
extern bool date_differences_analyse_again(ParseState *pstate, Query *query);
#endif
