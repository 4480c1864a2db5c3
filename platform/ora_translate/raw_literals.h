#ifndef VZ_RAW_LITERALS_H
#define VZ_RAW_LITERALS_H
/* Reads character data stored into a RAW or BLOB as hex digits (raw_literals.c). */
extern void raw_literals_init(void);
#endif
