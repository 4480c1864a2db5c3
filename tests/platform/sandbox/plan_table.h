#pragma once
// The plan table as the explain tool creates it (Oracle's layout).
inline constexpr char kPlanTable[] =
    "CREATE TABLE plan_table (statement_id varchar2(30), \"TIMESTAMP\" date, remarks varchar2(80), "
    "operation varchar2(30), options varchar2(30), object_node varchar2(128), object_owner varchar2(30), "
    "object_name varchar2(30), object_instance numeric, object_type varchar2(30), optimizer varchar2(255), "
    "search_columns number, id numeric, parent_id numeric, position numeric, cost numeric, "
    "cardinality numeric, bytes numeric, other_tag varchar2(255), partition_start varchar2(255), "
    "partition_stop varchar2(255), partition_id numeric, other long, distribution varchar2(30))";
