#ifndef VZ_RAW_LITERALS_H
#define VZ_RAW_LITERALS_H
/* Reads character data stored into a RAW or BLOB as hex digits (raw_literals.c). */
extern void raw_literals_init(void);
/*
 * The server's hook that types a statement's parameters as they are used:
 * a parse state that has it parses the client's binds.
 */
extern void *variable_params_hook(void);
#endif
