#ifndef VZ_RAW_CONCAT_H
#define VZ_RAW_CONCAT_H
/* A string literal joined with a RAW stays text (raw_concat.c). */
extern void raw_concat_init(void);
#endif
