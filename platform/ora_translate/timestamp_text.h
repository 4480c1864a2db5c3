#ifndef VZ_TIMESTAMP_TEXT_H
#define VZ_TIMESTAMP_TEXT_H
/* TIMESTAMPs written as text in NLS_TIMESTAMP_FORMAT (timestamp_text.c). */
#include "nodes/nodes.h"

/* The fractional digits of the TIMESTAMP at `node`, 0 when it is none (a DATE). */
extern int	timestamp_digits(Node *node);
extern void timestamp_text_init(void);
#endif
