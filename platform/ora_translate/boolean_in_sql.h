#pragma once
/* Refuses a client's SQL that calls a stored function returning BOOLEAN. */
void		boolean_in_sql_init(void);
