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

/* Every statement the server runs for one Oracle statement, in order: a
 * PL/SQL block's setup (its temporary procedure) and then its call. The
 * count, with *statements a malloc'd array of malloc'd texts; -1 on failure,
 * with *failure as above. */
int vz_translate_script(const char *oracle_sql, const char *user, char ***statements, char **failure);

/* A PL/SQL block that PL/SQL runs dynamically (EXECUTE IMMEDIATE with a
 * block): always as its temporary procedure, whose parameters are the
 * block's distinct placeholders in order of first appearance. The count of
 * statements (the procedure's setup, then its CALL as the last), with
 * *statements as for vz_translate_script and *binds the number of
 * placeholders (-1 when the block does not compile: the one statement
 * raises its error); "$TYPEk$" in them stands for the k-th one's server type.
 * -1 on failure, with *failure as above. */
int vz_translate_block(const char *oracle_sql, const char *user, bool ending, char ***statements, int *binds,
					   char **failure);

/* A stored unit compiled again from `create_sql` (CREATE OR REPLACE and its
 * kept source), translated for its owner under the name the catalog has
 * for it: malloc'd JSON {"ddl", "errors", "arguments"} as the server's
 * compile takes them, "" when the text is no unit; NULL on failure, with
 * *failure as above. `untyped` (NULL or "") lists declarations whose type
 * the server found nothing declares, one "line:NAME" a line. */
char *vz_translate_unit(const char *create_sql, const char *owner, const char *name, const char *untyped,
						char **failure);

/* The longest English text of an Oracle date model ('DD-MON-RR' is 9), or
 * 0 when it is no date model. */
int vz_date_model_length(const char *model);

/* Provided by the server module for the translator: the specification the
 * server keeps for the stored unit owner.name, malloc'd in *spec (NULL when
 * there is none). 0 on success; -1 when the look-up failed, with *spec a
 * malloc'd description. */
int vz_server_unit_spec(const char *owner, const char *name, char **spec);

/* Likewise the columns of a table or view as the server names it, one a
 * line in *columns (NULL when there is no such table). */
int vz_server_table_columns(const char *name, char **columns);

/* Likewise the server type of one column of it (NULL when there is none). */
int vz_server_column_type(const char *name, const char *column, char **type);

/* Likewise the server table of a partition (sub: a subpartition) of such a
 * table, as server SQL (NULL when it has none). */
int vz_server_partition_table(const char *table, const char *partition, int sub, char **relation);

#ifdef __cplusplus
}
#endif
#endif
