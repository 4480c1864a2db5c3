#ifndef VZ_READING_TRANSACTION_H
#define VZ_READING_TRANSACTION_H

/* Notes LOCK TABLE and the end of each transaction (at load). */
void		reading_transaction_init(void);

/* The transaction holds rows written or locked, or a table lock: it must
 * not end before its client ends it. */
bool		reading_transaction_holds(void);

#endif
