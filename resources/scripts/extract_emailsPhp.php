<?php
// Prints the e-mail addresses found in a text, one per line, in the order they appear.
// The text is the file named by the last argument, or the standard input.
$text = "";
if ($argc > 1) {
    $text = file_get_contents($argv[$argc - 1]);
} elseif (!posix_isatty(STDIN)) {
    $text = stream_get_contents(STDIN);
}
preg_match_all('/[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}/', $text, $matches);
foreach ($matches[0] as $address) {
    echo $address, "\n";
}
