#ifndef VZ_CHAR_IN_LIST_H
#define VZ_CHAR_IN_LIST_H
/* A CHAR against an IN list of VARCHAR2 items compares non-padded (char_in_list.c). */
extern void char_in_list_init(void);
#endif
