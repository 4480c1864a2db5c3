#ifndef VZ_DATE_LITERALS_H
#define VZ_DATE_LITERALS_H
/* Re-reads string literals that became DATEs in NLS_DATE_FORMAT (date_literals.c). */
extern void date_literals_init(void);
/*
 * The text of the plain quoted literal at `location` of a statement's text
 * ('it''s' gives it's), or NULL when something else stands there (a typed
 * literal, E'...', '...'::type, a literal continued on the next line).
 */
extern char *ora_literal_at(const char *source, int location);
#endif
