#ifndef VZ_TRANSACTION_BLOCK_H
#define VZ_TRANSACTION_BLOCK_H

/* Installs the hook that runs named blocks so that they may commit (at
 * load, before the hooks of the module that look at statements). */
void		transaction_block_init(void);

/* Right before a translated COMMIT or ROLLBACK: lets it end the client's
 * transaction block when the block runs as a call that may commit. */
void		transaction_block_end_here(void);

#endif
