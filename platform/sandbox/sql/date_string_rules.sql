-- A string read as a date is first walked against its model as Oracle walks
-- it, so that what Oracle refuses is refused with Oracle's error before the
-- server's reader (which is far more lenient: it reads '2024-05-05' under
-- DD-MON-RR somehow) gets to it:
-- * a numeric element takes at most its own digits (DD two, YYYY four; RR and
--   YY four where the model puts punctuation or its end after them, as Oracle
--   falls back on RRRR and YYYY); MM takes a month's name as well;
-- * any run of non-alphanumeric characters matches the model's punctuation,
--   which may be left out only after a numeric element given all its digits
--   and where the string goes on with what the next element reads;
-- * time elements at the end of the model may be missing from the string,
--   date elements may not (ORA-01840);
-- * FX: punctuation and quoted text exactly, numbers with all their digits
--   (ORA-01862) unless FM is on as well, no extra blanks.
-- An element it does not know (week numbers, time zones, ...) ends the walk
-- and leaves the rest to the reader.

SET ROLE "SYS";

-- The model element at `at` of the upper-case model `f`, or '' when unknown.
CREATE OR REPLACE FUNCTION "SYS".ora_date_element(f text, at int) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
-- the longest of the alternatives matches; SYYYY and Y,YYY are left to the reader
RETURN CASE WHEN substr(f, at, 1) !~ '[A-Z]' THEN NULL
            ELSE coalesce(nullif(nullif(substring(substr(f, at, 5) FROM
                   '^(FM|FX|SYYYY|SSSSS|YYYY|RRRR|Y,YYY|YYY|YY|RR|MONTH|MON|MM|MI|DDD|DD|DAY|DY|HH24|HH12|HH|SS|A\.M\.|P\.M\.|AM|PM|B\.C\.|A\.D\.|BC|AD|FF[1-9]?|J|Y|D)'),
                   'SYYYY'), 'Y,YYY'), '') END;

-- Returns the string as the server's reader is to read it: with the model's
-- punctuation put back where the string left it out ('20240505' under
-- YYYY-MM-DD), which that reader would not see.
CREATE OR REPLACE FUNCTION "SYS".ora_date_string(str text, fmt text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  f text := upper(fmt);
  s text := str;
  fl int := length(f);
  sl int := length(str);
  fi int := 1;
  si int := 1;
  fx boolean := false;
  fm boolean := false;
  prev_full boolean := true;
  c text;
  e text;
  nxt text;
  start int;
  w int;
  n int;
  v int;
  word text;
  lit text;
  months constant text[] := ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY', 'AUGUST',
                                  'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
  days constant text[] := ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];
  names text[];
  time_elements constant text[] := ARRAY['HH', 'HH12', 'HH24', 'MI', 'SS', 'SSSSS', 'FF', 'FF1', 'FF2', 'FF3', 'FF4',
                                         'FF5', 'FF6', 'FF7', 'FF8', 'FF9', 'AM', 'PM', 'A.M.', 'P.M.', 'FM', 'FX'];
BEGIN
  IF str IS NULL OR fmt IS NULL THEN
    RETURN s;
  END IF;
  WHILE fi <= fl LOOP
    c := substr(f, fi, 1);
    e := "SYS".ora_date_element(f, fi);
    IF e = '' THEN
      RETURN s;
    END IF;
    IF e IS NULL THEN
      -- punctuation, blanks and quoted text of the model
      IF NOT fx THEN
        WHILE substr(s, si, 1) = ' ' LOOP si := si + 1; END LOOP;
      END IF;
      IF c = '"' THEN
        n := strpos(substr(f, fi + 1), '"');
        IF n = 0 THEN
          RETURN s;
        END IF;
        lit := substr(f, fi + 1, n - 1);
        fi := fi + n + 1;
        IF si > sl AND NOT fx THEN
          CONTINUE;
        END IF;
        IF upper(substr(s, si, length(lit))) <> lit THEN
          RAISE EXCEPTION 'ORA-01861: literal does not match format string' USING ERRCODE = '22007';
        END IF;
        si := si + length(lit);
        prev_full := true;
        CONTINUE;
      END IF;
      start := fi;
      WHILE fi <= fl AND substr(f, fi, 1) !~ '[A-Z0-9"]' LOOP fi := fi + 1; END LOOP;
      IF fi = start THEN
        -- a digit in the model: left to the reader
        RETURN s;
      END IF;
      lit := substr(f, start, fi - start);
      IF fx THEN
        IF substr(s, si, length(lit)) <> lit THEN
          RAISE EXCEPTION 'ORA-01861: literal does not match format string' USING ERRCODE = '22007';
        END IF;
        si := si + length(lit);
      ELSIF si <= sl THEN
        IF substr(s, si, 1) ~ '[[:alnum:]]' THEN
          nxt := "SYS".ora_date_element(f, fi);
          IF nxt = '' THEN
            RETURN s;
          END IF;
          IF NOT prev_full OR nxt IS NULL
             OR (nxt IN ('MON', 'MONTH', 'DAY', 'DY', 'AM', 'PM', 'A.M.', 'P.M.', 'BC', 'AD', 'B.C.', 'A.D.')
                 AND substr(s, si, 1) !~ '[[:alpha:]]')
             OR (nxt NOT IN ('MON', 'MONTH', 'DAY', 'DY', 'AM', 'PM', 'A.M.', 'P.M.', 'BC', 'AD', 'B.C.', 'A.D.', 'MM',
                             'FM', 'FX')
                 AND substr(s, si, 1) !~ '[0-9]') THEN
            RAISE EXCEPTION 'ORA-01861: literal does not match format string' USING ERRCODE = '22007';
          END IF;
          s := left(s, si - 1) || lit || substr(s, si);
          si := si + length(lit);
          sl := sl + length(lit);
        ELSE
          WHILE si <= sl AND substr(s, si, 1) !~ '[[:alnum:]]' LOOP si := si + 1; END LOOP;
        END IF;
      END IF;
      CONTINUE;
    END IF;
    fi := fi + length(e);
    IF e = 'FM' THEN
      fm := NOT fm;
      CONTINUE;
    ELSIF e = 'FX' THEN
      fx := NOT fx;
      CONTINUE;
    END IF;
    IF NOT fx THEN
      WHILE substr(s, si, 1) = ' ' LOOP si := si + 1; END LOOP;
    END IF;
    IF si > sl THEN
      -- the string ended: only time elements may be missing
      fi := fi - length(e);
      WHILE fi <= fl LOOP
        c := substr(f, fi, 1);
        IF c = '"' THEN
          n := strpos(substr(f, fi + 1), '"');
          fi := CASE WHEN n = 0 THEN fl + 1 ELSE fi + n + 1 END;
        ELSIF c !~ '[A-Z]' THEN
          fi := fi + 1;
        ELSE
          e := "SYS".ora_date_element(f, fi);
          IF e = '' OR e <> ALL (time_elements) THEN
            RAISE EXCEPTION 'ORA-01840: input value not long enough for date format' USING ERRCODE = '22007';
          END IF;
          fi := fi + length(e);
        END IF;
      END LOOP;
      RETURN s;
    END IF;
    IF e IN ('MON', 'MONTH', 'DAY', 'DY') OR (e = 'MM' AND NOT fx AND substr(s, si, 1) ~ '[[:alpha:]]') THEN
      -- a name: in full or its first three letters (MONTH for MON and the
      -- other way round, both for MM), only the model's own form under FX
      names := CASE WHEN e IN ('DAY', 'DY') THEN days ELSE months END;
      word := upper(substring(substr(s, si) FROM '^[[:alpha:]]+'));
      IF word IS NULL OR NOT (
           (word = ANY (names) AND (NOT fx OR e IN ('MONTH', 'DAY')))
           OR (length(word) = 3 AND EXISTS (SELECT FROM unnest(names) m WHERE left(m, 3) = word)
               AND (NOT fx OR e IN ('MON', 'DY')))) THEN
        IF e IN ('DAY', 'DY') THEN
          RAISE EXCEPTION 'ORA-01846: not a valid day of the week' USING ERRCODE = '22007';
        END IF;
        RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22007';
      END IF;
      si := si + length(word);
      prev_full := true;
      CONTINUE;
    END IF;
    IF e IN ('AM', 'PM', 'A.M.', 'P.M.', 'BC', 'AD', 'B.C.', 'A.D.') THEN
      word := upper(substring(substr(s, si) FROM '^([AP]\.M\.|[AP]M|[AB]\.[DC]\.|AD|BC)'));
      IF word IS NULL OR (e IN ('AM', 'PM', 'A.M.', 'P.M.')) <> (word ~ 'M') THEN
        IF e IN ('AM', 'PM', 'A.M.', 'P.M.') THEN
          RAISE EXCEPTION 'ORA-01855: AM/A.M. or PM/P.M. required' USING ERRCODE = '22007';
        END IF;
        RAISE EXCEPTION 'ORA-01856: BC/B.C. or AD/A.D. required' USING ERRCODE = '22007';
      END IF;
      si := si + length(word);
      prev_full := true;
      CONTINUE;
    END IF;
    -- a number
    w := CASE e WHEN 'YYYY' THEN 4 WHEN 'RRRR' THEN 4 WHEN 'YYY' THEN 3 WHEN 'DDD' THEN 3 WHEN 'SSSSS' THEN 5
                WHEN 'J' THEN 7 WHEN 'FF' THEN 9 WHEN 'Y' THEN 1 WHEN 'D' THEN 1
                ELSE CASE WHEN e ~ '^FF' THEN substr(e, 3)::int ELSE 2 END END;
    IF e IN ('RR', 'YY') AND NOT fx AND (fi > fl OR substr(f, fi, 1) !~ '[A-Z0-9]') THEN
      w := 4;
    END IF;
    n := length(substring(substr(s, si, w) FROM '^[0-9]*'));
    IF n = 0 THEN
      IF substr(s, si, 1) ~ '[[:alpha:]]' THEN
        RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected'
          USING ERRCODE = '22007';
      END IF;
      RETURN s;
    END IF;
    IF fx AND NOT fm AND n <> w THEN
      RAISE EXCEPTION 'ORA-01862: the numeric value does not match the length of the format item'
        USING ERRCODE = '22007';
    END IF;
    v := substr(s, si, n)::int;
    IF e = 'MM' AND v NOT BETWEEN 1 AND 12 THEN
      RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22008';
    ELSIF e = 'DD' AND v NOT BETWEEN 1 AND 31 THEN
      RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month' USING ERRCODE = '22008';
    ELSIF e = 'HH24' AND v > 23 THEN
      RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23' USING ERRCODE = '22008';
    ELSIF e IN ('HH', 'HH12') AND v NOT BETWEEN 1 AND 12 THEN
      RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12' USING ERRCODE = '22008';
    ELSIF e = 'MI' AND v > 59 THEN
      RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59' USING ERRCODE = '22008';
    ELSIF e = 'SS' AND v > 59 THEN
      RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59' USING ERRCODE = '22008';
    END IF;
    si := si + n;
    prev_full := n >= CASE WHEN e IN ('RR', 'YY') THEN 2 ELSE w END;
  END LOOP;
  IF NOT fx THEN
    WHILE substr(s, si, 1) = ' ' LOOP si := si + 1; END LOOP;
  END IF;
  IF si <= sl THEN
    RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string'
      USING ERRCODE = '22007';
  END IF;
  RETURN s;
END $$;
GRANT EXECUTE ON FUNCTION "SYS".ora_date_element(text, int), "SYS".ora_date_string(text, text) TO PUBLIC;
RESET ROLE;
