#ifndef VZ_READING_TRANSACTION_H
#define VZ_READING_TRANSACTION_H

/* Notes LOCK TABLE and the end of each transaction (at load). */
void		reading_transaction_init(void);

#endif
