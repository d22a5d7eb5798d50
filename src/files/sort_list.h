// Sorting the server list's records when the program ends after an addition.
#pragma once

void sort_server_list();
