#ifndef VZ_DATE_LITERALS_H
#define VZ_DATE_LITERALS_H
/* Re-reads string literals that became DATEs in NLS_DATE_FORMAT (date_literals.c). */
extern void date_literals_init(void);
#endif
