#ifndef VZ_NUMBER_RANGE_H
#define VZ_NUMBER_RANGE_H
/* Keeps values arriving as NUMBERs in a NUMBER's range (number_range.c). */
extern void number_range_init(void);
#endif
