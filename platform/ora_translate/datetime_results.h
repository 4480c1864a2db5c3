#ifndef VZ_DATETIME_RESULTS_H
#define VZ_DATETIME_RESULTS_H
/* TIMESTAMP literals and TIMESTAMP ± INTERVAL typed as TIMESTAMPs (datetime_results.c). */
extern void datetime_results_init(void);
#endif
