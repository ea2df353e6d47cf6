-- Procedures with odd names for the Quorvane test bed, in their own
-- database so that the sample procedures' tests do not see them. Loaded by
-- bed.sh after sample.sql; the data source QuorvaneOddNames reports each
-- name with the group number ";1", as SQL Server does.

CREATE DATABASE quorvane_odd;
USE quorvane_odd;

DELIMITER ;;

CREATE PROCEDURE `odd space` (IN `p 1` INT) SELECT `p 1` AS `col 1`;;
CREATE PROCEDURE `odd]bracket` (IN `p]1` INT) SELECT `p]1` AS `col]1`;;
CREATE PROCEDURE `odd}brace` (IN `p}1` INT) SELECT `p}1` AS `col}1`;;
CREATE PROCEDURE `odd'quote` (IN `p'1` INT) SELECT `p'1` AS `col'1`;;
CREATE PROCEDURE `odd"dquote` (IN `p"1` INT) SELECT `p"1` AS `col"1`;;
CREATE PROCEDURE `odd;semi` (IN `p;1` INT) SELECT `p;1` AS `col;1`;;
CREATE PROCEDURE `odd%percent` (IN `p%1` INT) SELECT `p%1` AS `col%1`;;
CREATE PROCEDURE `odd\backslash` (IN `p\1` INT) SELECT `p\1` AS `col\1`;;
CREATE PROCEDURE `odd?question` (IN `p?1` INT) SELECT `p?1` AS `col?1`;;
CREATE PROCEDURE `odd.dot` (IN `p.1` INT) SELECT `p.1` AS `col.1`;;
CREATE PROCEDURE `odd_café` (IN `prix_é` INT) SELECT `prix_é` AS `résumé`;;
CREATE PROCEDURE `odd_64_012345678901234567890123456789012345678901234567890123456` (IN p INT) SELECT p AS `odd_64_012345678901234567890123456789012345678901234567890123456`;;

-- Names that make the same member: the same result column twice, names
-- that differ only in characters a member name cannot hold, and the
-- parameters @id and id.
CREATE PROCEDURE `odd_dupes` (IN `@id` INT, IN id INT)
    SELECT 1 AS dup, 2 AS dup, 3 AS `a b`, 4 AS a_b, 5 AS `col]x`, 6 AS `col}x`;;

DELIMITER ;
