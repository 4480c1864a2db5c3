#ifndef VZ_CTAS_ROWIDS_H
#define VZ_CTAS_ROWIDS_H
/* A table made by CREATE TABLE ... AS SELECT copies no other table's row identities (ctas_rowids.c). */
extern void ctas_rowids_init(void);
#endif
