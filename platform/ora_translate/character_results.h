#ifndef VZ_CHARACTER_RESULTS_H
#define VZ_CHARACTER_RESULTS_H
/* Character functions of VARCHAR2s give VARCHAR2 columns in CTAS and views (character_results.c). */
extern void character_results_init(void);
#endif
