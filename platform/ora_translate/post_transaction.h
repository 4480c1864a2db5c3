#ifndef VZ_POST_TRANSACTION_H
#define VZ_POST_TRANSACTION_H

/* Lets the session end after its transaction when a DBA asks (at load). */
void		post_transaction_init(void);

/* Refuses a statement of a session that ends after its transaction. */
void		post_transaction_check(void);

#endif
