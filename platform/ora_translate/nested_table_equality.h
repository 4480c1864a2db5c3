#ifndef VZ_NESTED_TABLE_EQUALITY_H
#define VZ_NESTED_TABLE_EQUALITY_H
/* `=` and `<>` of schema nested tables compare as multisets (nested_table_equality.c). */
extern void nested_table_equality_init(void);
#endif
