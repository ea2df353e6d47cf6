-- Sample procedures of the Quorvane test bed. Loaded into a fresh server by
-- bed.sh. The names are the ones the tests check; keep them stable.

CREATE DATABASE quorvane_sample;
CREATE DATABASE quorvane_anywhere;
CREATE DATABASE quorvane_empty;
-- Left empty: tests of the trial execution make their own writing
-- procedures and tables here, each under a name of its own.
CREATE DATABASE quorvane_trial;
CREATE DATABASE quorvane_slow;

USE quorvane_sample;

CREATE TABLE sample_types (
    id INT NOT NULL,
    label VARCHAR(40),
    amount DECIMAL(10,2),
    ratio DOUBLE,
    day DATE,
    stamp DATETIME,
    flag BIT,
    tiny TINYINT,
    data BLOB
);
INSERT INTO sample_types VALUES
    (1, 'first', 12.50, 0.25, '2024-01-31', '2024-01-31 10:20:30', 1, 7, 'abc'),
    (2, 'second', 99.99, 1.5, '2024-02-29', '2024-02-29 23:59:59', 0, 8, NULL);

DELIMITER ;;

-- No parameters, a result set of varied types.
CREATE PROCEDURE sp_noparams ()
    SELECT id, label, amount, ratio, day, stamp, flag, tiny, data FROM sample_types;;

-- Its name matches sp_noparams as a search pattern ("_" is any character).
CREATE PROCEDURE sp1noparams (IN decoy INT)
    SELECT decoy;;

-- Input, output and input/output parameters with a result set.
CREATE PROCEDURE sp_orders (IN p_id INT, OUT p_total DECIMAL(10,2), INOUT p_note VARCHAR(40))
BEGIN
    SELECT id, label, amount FROM sample_types WHERE id >= p_id;
    SET p_total = 1.25;
    SET p_note = 'noted';
END;;

-- No result set.
CREATE PROCEDURE sp_no_result (IN p_id INT)
BEGIN
    SET @quorvane_last = p_id;
END;;

-- A name with a space: called as {CALL [sp with space] (?)}.
CREATE PROCEDURE `sp with space` (IN n INT)
    SELECT n AS n_value;;

-- Date and time parameters with a result set.
CREATE PROCEDURE sp_dates (IN p_day DATE, IN p_time TIME, IN p_stamp DATETIME)
    SELECT p_day AS day_value, p_time AS time_value, p_stamp AS stamp_value;;

-- Output date/time parameters and no result set.
CREATE PROCEDURE sp_out_dates (OUT o_day DATE, OUT o_stamp DATETIME)
BEGIN
    SET o_day = '2024-01-31';
    SET o_stamp = '2024-01-31 10:20:30';
END;;

-- Numeric parameter types.
CREATE PROCEDURE sp_numbers (IN p_small SMALLINT, IN p_tiny TINYINT, IN p_bit BIT,
                             IN p_real FLOAT, IN p_double DOUBLE, IN p_dec DECIMAL(8,3),
                             IN p_char CHAR(10), IN p_text TEXT, IN p_bin VARBINARY(16))
    SELECT p_small + p_tiny AS total;;

-- Always fails when run.
CREATE PROCEDURE sp_fails (IN p_id INT)
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sp_fails refuses to run';;

-- A function: its catalog has a return-value row with an empty name.
CREATE FUNCTION fn_add (a INT, b INT) RETURNS INT DETERMINISTIC
    RETURN a + b;;

-- A name with a version suffix, as some servers report it.
CREATE PROCEDURE `sp_versioned;1` ()
    SELECT 1 AS one;;

DELIMITER ;

USE quorvane_anywhere;

-- The Anywhere kind lists procedures from sysobjects; uid 1 is the owner of
-- user procedures, other uids are system procedures.
CREATE TABLE sysobjects (name VARCHAR(128) NOT NULL, type CHAR(2) NOT NULL, uid INT NOT NULL);
INSERT INTO sysobjects VALUES
    ('list_orders', 'P', 1),
    ('count_orders', 'P', 1),
    ('sa_system_helper', 'P', 0),
    ('sp_system_info', 'P', 3),
    ('orders', 'U', 1),
    ('order_view', 'V', 1);

DELIMITER ;;
-- The owner's name of a uid, as user_name() of those servers gives it: uid
-- 1 is the connected user, the system procedures' uids are dbo.
CREATE FUNCTION user_name (p_uid INT) RETURNS VARCHAR(128) DETERMINISTIC
    RETURN IF(p_uid = 1, SUBSTRING_INDEX(USER(), '@', 1), 'dbo');;
CREATE PROCEDURE list_orders (IN p_from DATE, IN p_count INT)
    SELECT 1 AS id;;
CREATE PROCEDURE count_orders ()
    SELECT 2 AS total;;
CREATE PROCEDURE sa_system_helper ()
    SELECT 3 AS helper;;
CREATE PROCEDURE sp_system_info ()
    SELECT 4 AS info;;
DELIMITER ;

-- Work that lasts on purpose: a trial execution of sp_sleeps waits 30 s,
-- long enough for a test to cancel it.
USE quorvane_slow;
DELIMITER ;;
CREATE PROCEDURE sp_sleeps ()
    SELECT SLEEP(30) AS slept;;
DELIMITER ;
