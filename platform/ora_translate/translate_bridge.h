#ifndef VZ_TRANSLATE_BRIDGE_H
#define VZ_TRANSLATE_BRIDGE_H
/* The C face of the C++ translator, for the server module. */
#ifdef __cplusplus
extern "C" {
#endif

/* The server text of one Oracle statement, malloc'd; NULL on failure, with
 * *failure a malloc'd description. Placeholders become $1..$n in the order
 * they are written, which is the order of EXECUTE IMMEDIATE's USING. */
char *vz_translate_statement(const char *oracle_sql, const char *user, char **failure);

#ifdef __cplusplus
}
#endif
#endif
